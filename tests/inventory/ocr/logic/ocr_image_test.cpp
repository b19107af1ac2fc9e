/*
 * Checks how an invoice picture is loaded and prepared for reading. Preparation gives an 8-bit
 * grey picture, enlarged when its longer side is under 1800 pixels and stretched to the full tone
 * range. Loading gives plain RGB or throws an OcrError, and judges the size from the file header
 * before decoding. Pictures are painted in memory or written to a temporary folder, so no sample
 * files are needed.
 */
#include "inventory/ocr/logic/ocr_image.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <opencv2/imgcodecs.hpp>

#include "inventory/ocr/logic/ocr_error.h"
#include "platform/logic/picture_file.h"

namespace pos::inventory::ocr {
namespace {

QImage picture(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB888);
  image.fill(colour);
  return image;
}

// A file that can't be opened gives an empty array, so the size comparison that uses it fails
// instead of the read.
QByteArray bytes_of(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void paint(QImage& image, const QRect& area, QColor colour) {
  // The painter is a temporary that ends with this statement, so the image is no longer being
  // painted on when the caller reads it.
  QPainter(&image).fillRect(area, colour);
}

struct SizeCase {
  int width, height, out_width, out_height;
};

class PreprocessSizes : public ::testing::TestWithParam<SizeCase> {};

// Both sides use one factor and drop the fraction: 1000 x 600 grows by 1.8 to 1800 x 1080, and 50
// x (1800 / 95) = 947.4 becomes 947. A longer side of 1800 or more leaves the size alone; nothing
// is shrunk.
TEST_P(PreprocessSizes, EnlargesToTheLongerSideWithTruncation) {
  const SizeCase& c = GetParam();
  const QImage grey = preprocess_for_ocr(picture(c.width, c.height, QColor(30, 160, 90)));
  EXPECT_EQ(grey.format(), QImage::Format_Grayscale8);
  EXPECT_EQ(grey.width(), c.out_width);
  EXPECT_EQ(grey.height(), c.out_height);
}

INSTANTIATE_TEST_SUITE_P(Table, PreprocessSizes,
                         ::testing::Values(SizeCase{1000, 600, 1800, 1080},
                                           SizeCase{600, 1000, 1080, 1800},
                                           // 95 x (1800 / 95) is just below 1800 in doubles.
                                           SizeCase{95, 50, 1799, 947},
                                           SizeCase{2400, 1600, 2400, 1600},
                                           SizeCase{900, 1800, 900, 1800}));

TEST(Preprocess, GreyStretchedToTheFullRangeAndEdgesSharpened) {
  // A dim picture: a dark grey half and a lighter grey half, already 1800 wide.
  QImage rgb = picture(1800, 200, QColor(100, 100, 100));
  paint(rgb, QRect(900, 0, 900, 200), QColor(140, 140, 140));
  const QImage grey = preprocess_for_ocr(rgb);
  // The darkest tone, 100, becomes 0 and the lightest, 140, becomes 255. Both samples lie far from
  // the edge at column 900, where sharpening changes the values.
  EXPECT_EQ(grey.constScanLine(100)[100], 0);
  EXPECT_EQ(grey.constScanLine(100)[1700], 255);
  // The 601-2 weights: pure green is brighter than pure red, red brighter than blue.
  const auto tone = [](QColor colour) {
    // The white and black areas already span the full range, so stretching leaves the colour's own
    // grey as it is. Without them the comparison would measure the stretch, not the weights.
    QImage m = picture(1800, 20, Qt::white);
    paint(m, QRect(0, 0, 900, 20), colour);
    paint(m, QRect(900, 0, 450, 20), Qt::black);
    return static_cast<int>(preprocess_for_ocr(m).constScanLine(10)[400]);
  };
  EXPECT_GT(tone(QColor(0, 255, 0)), tone(QColor(255, 0, 0)));
  EXPECT_GT(tone(QColor(255, 0, 0)), tone(QColor(0, 0, 255)));
}

// Each test gets a fresh fixture and so its own folder, which is removed along with it.
class InvoiceFile : public ::testing::Test {
 protected:
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir;
};

TEST_F(InvoiceFile, ReadsColourAsStoredWithoutAlpha) {
  QImage rgba(40, 30, QImage::Format_ARGB32);
  rgba.fill(QColor(200, 10, 10, 128));  // half transparent red: the colour stays, not blended
  ASSERT_TRUE(rgba.save(path("a.png")));
  const QImage m = read_invoice_image(path("a.png"));
  EXPECT_EQ(m.format(), QImage::Format_RGB888);
  EXPECT_EQ(m.width(), 40);
  EXPECT_EQ(m.height(), 30);
  // Blended over white, the pixel would have a red near 227 and a blue near 132; over black, the
  // red would be near 100. Exactly 200 and 10 show that the alpha was dropped.
  const QColor px = m.pixelColor(5, 5);
  EXPECT_EQ(px.red(), 200);
  EXPECT_EQ(px.blue(), 10);
}

TEST_F(InvoiceFile, AnUnreadableFileIsAClearError) {
  QFile f(path("not_an_image.jpg"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("this is text, not a picture");
  // Closing writes out the buffered text, so the reader meets a full file whose content doesn't
  // fit its name.
  f.close();
  // A device is never read: it would never end.
  for (const QString& p : {path("not_an_image.jpg"), path("missing.png"), QString("/dev/zero")}) {
    try {
      read_invoice_image(p);
      ADD_FAILURE() << "no error for " << p.toStdString();
    } catch (const OcrError& e) {
      EXPECT_FALSE(e.text().isEmpty());
    }
  }
}

TEST_F(InvoiceFile, HeaderSizesAndPicturesOverFiftyMegapixelsRefusedBeforeDecoding) {
  ASSERT_TRUE(QImage(64, 48, QImage::Format_RGB32).save(path("s.jpg")));
  EXPECT_EQ(platform::picture_header_size(bytes_of(path("s.jpg"))), QSize(64, 48));
  // cv::Mat takes rows before columns, so 33 and 77 make a picture 77 wide and 33 high.
  ASSERT_TRUE(
      cv::imwrite(path("s.webp").toStdString(), cv::Mat(33, 77, CV_8UC3, cv::Scalar(1, 2, 3))));
  EXPECT_EQ(platform::picture_header_size(bytes_of(path("s.webp"))), QSize(77, 33));

  // A PNG header that claims 10000 x 6000 pixels: refused without reading the (absent) pixels.
  QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
  png += QByteArray::fromHex("00002710000017700802000000");
  png += QByteArray::fromHex("95bb5f78");  // the header's CRC
  QFile f(path("huge.png"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(png);
  f.close();
  // The header alone is enough for the size, though the file ends right after it. That size makes
  // 60 megapixels, over the limit of fifty.
  EXPECT_EQ(platform::picture_header_size(bytes_of(path("huge.png"))), QSize(10000, 6000));
  try {
    read_invoice_image(path("huge.png"));
    ADD_FAILURE() << "no error";
  } catch (const OcrError& e) {
    // A truncated file would also fail to decode, so an error alone proves little. The width in
    // the message shows that the size was the reason.
    EXPECT_TRUE(e.text().contains(QStringLiteral("10000"))) << e.text().toStdString();
  }
}

}  // namespace
}  // namespace pos::inventory::ocr
