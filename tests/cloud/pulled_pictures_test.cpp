/*
 * Checks the steps by which a pulled picture becomes a file: text decoded to bytes, a key turned
 * into a file name, and bytes written as a JPEG in the program's assets folder. encoded() makes
 * the input pictures in memory, and stored() reads a result back through the relative path the
 * store call returned. The tests that write make a TempProgramDir before they store anything, as
 * stored() resolves its path against get_app_base_dir().
 */
#include "cloud/pulled_pictures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>

#include "core/db.h"
#include "core/qstring_printer.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

// For JPEG the turn is written as an orientation tag and the pixels stay as they are: a 4x2
// picture is still 4x2 in the bytes, and a reader that heeds the tag gets 2x4.
QByteArray encoded(const QImage& image, const char* format,
                   QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setTransformation(turn);
  EXPECT_TRUE(writer.write(image));
  return bytes;
}

QImage stored(const QString& relative) {
  return QImage(QDir(get_app_base_dir()).filePath(QDir::fromNativeSeparators(relative)));
}

// The bytes come from between the first comma and the next, so "data:x,YWJj,tail" gives "abc".
// Line breaks inside are passed over, while "YWJ", three characters and no whole group of four, is
// refused.
TEST(PulledPictures, TheTextIsBase64AfterADataAddressPrefix) {
  const QByteArray abc = QByteArray("abc").toBase64();  // "YWJj"
  struct Case {
    QString text;
    QByteArray bytes;  // empty: refused
  } cases[] = {
      {QString::fromLatin1(abc), "abc"},
      {"data:image/png;base64," + QString::fromLatin1(abc), "abc"},
      {"data:x," + QString::fromLatin1(abc) + ",tail", "abc"},
      {"YW\nJj\r\n", "abc"},
      {"", ""},
      {"data:image/png;base64,", ""},
      {"YWJ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    if (c.bytes.isEmpty())
      EXPECT_THROW(cloud::picture_text_bytes(c.text), std::runtime_error);
    else
      EXPECT_EQ(cloud::picture_text_bytes(c.text), c.bytes);
  }
  const QString over(platform::kPictureCap + 1, QLatin1Char('A'));
  EXPECT_THROW(cloud::picture_text_bytes(over), std::runtime_error);
}

TEST(PulledPictures, FileNamesComeFromPlainKeysOrTheirDigest) {
  EXPECT_EQ(cloud::picture_file_name("prod_", "6130-ab_C"), "prod_6130-ab_C.jpg");
  for (const QString key : {"../x", "a/b", "a\\b", "قهوة", "a.b", "a b", ""}) {
    SCOPED_TRACE(key.toStdString());
    const QString name = cloud::picture_file_name("prod_", key);
    EXPECT_TRUE(QRegularExpression("^prod_[0-9a-f]{16}\\.jpg$").match(name).hasMatch())
        << name.toStdString();
  }
  // Keys that differ in one slash need different digests, or one product's picture would overwrite
  // the other's.
  EXPECT_NE(cloud::picture_file_name("prod_", "a/b"), cloud::picture_file_name("prod_", "a\\b"));
}

TEST(PulledPictures, APictureIsStoredAsAnUprightJpegOnWhite) {
  test::TempProgramDir dir(false);
  QImage wide(4, 2, QImage::Format_ARGB32);
  wide.fill(Qt::transparent);
  wide.setPixel(3, 0, qRgba(255, 0, 0, 255));
  const QString path = cloud::store_pulled_picture(encoded(wide, "png"), "prod_a.jpg");
  EXPECT_EQ(path, QDir::toNativeSeparators("assets/prod_a.jpg"));
  QFile file(QDir(dir.path()).filePath("assets/prod_a.jpg"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(3).startsWith("\xFF\xD8\xFF"));  // JPEG
  const QImage back = stored(path);
  ASSERT_EQ(back.size(), QSize(4, 2));
  // JPEG is not exact, so white is tested as above 240, at a once transparent pixel far from the
  // red one.
  EXPECT_GT(qRed(back.pixel(0, 1)), 240);
  EXPECT_GT(qBlue(back.pixel(0, 1)), 240);

  // Turned by its orientation tag before it is kept; a later picture replaces the file.
  QImage plain(4, 2, QImage::Format_RGB32);
  plain.fill(Qt::blue);
  cloud::store_pulled_picture(encoded(plain, "jpeg", QImageIOHandler::TransformationRotate90),
                              "prod_a.jpg");
  EXPECT_EQ(stored(path).size(), QSize(2, 4));

  // The size in the options is a bound and the shape is kept: 4x2 fitted into 2x2 gives 2x1.
  const QString fit =
      cloud::store_pulled_picture(encoded(plain, "png"), "cat_b.jpg", {85, QSize(2, 2)});
  EXPECT_EQ(stored(fit).size(), QSize(2, 1));
}

TEST(PulledPictures, WhatIsNoPictureOrNoSafeNameWritesNothing) {
  test::TempProgramDir dir(false);
  EXPECT_THROW(cloud::store_pulled_picture("not a picture", "prod_x.jpg"), std::runtime_error);
  QImage one(1, 1, QImage::Format_RGB32);
  one.fill(Qt::red);
  // The bytes are a real picture here, so the name alone causes the refusal, told by
  // invalid_argument rather than runtime_error.
  for (const QString name : {"../prod_x.jpg", "a/b.jpg", "", ".hidden.jpg"})
    EXPECT_THROW(cloud::store_pulled_picture(encoded(one, "png"), name), std::invalid_argument)
        << name.toStdString();
  EXPECT_FALSE(QDir(dir.path()).exists("assets/prod_x.jpg"));
  EXPECT_FALSE(QDir(dir.path()).exists("prod_x.jpg"));
}

}  // namespace
}  // namespace pos
