// The one way a picture from outside is read: regular files only, its bytes and the pixels its
// header names held to a budget before anything is decoded.
#include "platform/logic/picture_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <optional>

#include "support/png_maker.h"

namespace pos::platform {
namespace {

// TooLarge is kept apart from Refused because it has its own exception type, whose text tells the
// user about the limit.
enum class Expect { Picture, TooLarge, Refused };

struct FileCase {
  const char* label;
  QString path;  // relative to the test's folder unless absolute
  PictureBudget budget;
  Expect expect;
  const char* text_has = "";  // in the translated refusal
};

class PictureFileTest : public ::testing::Test {
 protected:
  // With a positive size the file is stretched to that length after the bytes are written; the
  // default of -1 leaves it as written.
  QString write(const QString& name, const QByteArray& bytes, qint64 size = -1) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The padding is never written out (a sparse file).
    if (size > 0) {
      EXPECT_TRUE(file.resize(size));
    }
    return file.fileName();
  }
  QTemporaryDir dir;
};

TEST_F(PictureFileTest, RegularFilesWithinTheBudgetAreReadAndOthersRefusedUndecoded) {
  write("small.png", test::png_of_size(40, 30, true));
  write("huge.png", test::png_of_size(30000, 30000, false));
  // 49 megapixels: over a product picture's budget, within an invoice photo's.
  write("photo.png", test::png_of_size(7000, 7000, false));
  // Its header names only 10 x 10 pixels, so the one byte over the limit is the only reason to
  // refuse it.
  write("padded.png", test::png_of_size(10, 10, true), kPictureBudget.max_file_bytes + 1);
  write("notes.png", "not a picture");
  QDir(dir.path()).mkdir("folder.png");
  const FileCase cases[] = {
      {"a small picture", "small.png", kPictureBudget, Expect::Picture},
      {"30,000 x 30,000 pixels", "huge.png", kPhotoBudget, Expect::TooLarge, "30000"},
      {"49 megapixels as a product picture", "photo.png", kPictureBudget, Expect::TooLarge, "7000"},
      {"a file over the budget", "padded.png", kPictureBudget, Expect::TooLarge, "16"},
      {"no picture", "notes.png", kPictureBudget, Expect::Refused},
      {"a folder", "folder.png", kPictureBudget, Expect::Refused},
      {"a device that never ends", "/dev/zero", kPhotoBudget, Expect::Refused},
      {"nothing there", "missing.png", kPictureBudget, Expect::Refused},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.label);
    // An absolute path passes through filePath unchanged, which is how /dev/zero is reached from a
    // table of relative names.
    const QString path = QDir(dir.path()).filePath(c.path);
    std::optional<Expect> got;
    QImage image;
    try {
      image = load_picture(path, c.budget);
      got = Expect::Picture;
    } catch (const PictureTooLarge& e) {
      got = Expect::TooLarge;
      EXPECT_TRUE(e.text().contains(QLatin1String(c.text_has))) << e.text().toStdString();
      // A missing translation would show the text's key, which starts with "picture_".
      EXPECT_FALSE(e.text().startsWith(QLatin1String("picture_"))) << "untranslated";
    } catch (const std::runtime_error&) {
      got = Expect::Refused;
    }
    EXPECT_EQ(got, c.expect);
    if (c.expect == Expect::Picture) {
      EXPECT_EQ(image.size(), QSize(40, 30));
    }
  }
}

TEST(PictureBytes, DownloadsAreHeldToTheSameBudget) {
  struct Case {
    const char* label;
    QByteArray bytes;
    PictureBudget budget;
    Expect expect;
  };
  const Case cases[] = {
      {"a small picture", test::png_of_size(40, 30, true), kPictureBudget, Expect::Picture},
      {"a 49-megapixel picture", test::png_of_size(7000, 7000, false), kPictureBudget,
       Expect::TooLarge},
      {"an answer over 16 MB", QByteArray(kPictureBudget.max_file_bytes + 1, 'x'), kPictureBudget,
       Expect::TooLarge},
      {"no picture", QByteArray("<html>"), kPictureBudget, Expect::Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::optional<Expect> got;
    try {
      // A null image counts as a refusal, just like an exception, so this test accepts both ways
      // of saying that the bytes are no picture.
      got = decode_picture(c.bytes, c.budget).isNull() ? Expect::Refused : Expect::Picture;
    } catch (const PictureTooLarge&) {
      got = Expect::TooLarge;
    } catch (const std::runtime_error&) {
      got = Expect::Refused;
    }
    EXPECT_EQ(got, c.expect);
  }
}

TEST(PictureHeader, SizesComeFromTheFirstBytes) {
  // The sides differ so that swapped width and height would be noticed. No pixels need to be
  // decoded for this, which lets a budget be applied first.
  EXPECT_EQ(picture_header_size(test::png_of_size(30000, 20000, false)), QSize(30000, 20000));
  // The signature alone is recognisable as GIF, but the size comes after it, so there is no size
  // to return. Empty input gives the same result.
  EXPECT_EQ(picture_header_size("GIF89a"), std::nullopt);
  EXPECT_EQ(picture_header_size({}), std::nullopt);
}

}  // namespace
}  // namespace pos::platform
