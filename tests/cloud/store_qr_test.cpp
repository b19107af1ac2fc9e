/*
 * Draws store links as QR images and reads them back with zbar, so the check covers what a scanner
 * sees and not just the pixels. Each link goes through store_qr_content, then store_qr_image, then
 * decode. A second test pins the geometry: module size, white border and the dark finder corners.
 */
#include "cloud/store_qr.h"

#include <gtest/gtest.h>
#include <zbar.h>

#include <QColor>
#include <vector>

#include "core/qstring_printer.h"

namespace pos {
namespace {

// What a phone's scanner reads from the image; empty when it finds no code.
QString decode(const QImage& image) {
  using namespace zbar;
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  std::vector<unsigned char> pixels;
  pixels.reserve(size_t(grey.width()) * size_t(grey.height()));
  // Rows are copied one by one because QImage pads each scan line to a multiple of four bytes,
  // while zbar expects Y800 pixels without gaps. A row of 330 pixels takes 332 bytes, and copying
  // the padding would shift every following row.
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* line = grey.constScanLine(y);
    pixels.insert(pixels.end(), line, line + grey.width());
  }
  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  // ZBAR_NONE applies the setting to every symbology, which is why the symbol's type is tested
  // before its text is used.
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
  zbar_image_t* frame = zbar_image_create();
  zbar_image_set_format(frame, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(frame, unsigned(grey.width()), unsigned(grey.height()));
  // With no cleanup handler zbar does not free the buffer. The vector owns the pixels and has to
  // outlive the scan.
  zbar_image_set_data(frame, pixels.data(), pixels.size(), nullptr);
  QString text;
  // The count is 0 when nothing is found and negative on an error. Both leave the text empty.
  if (zbar_scan_image(scanner, frame) > 0) {
    const zbar_symbol_t* symbol = zbar_image_first_symbol(frame);
    if (zbar_symbol_get_type(symbol) == ZBAR_QRCODE)
      text = QString::fromUtf8(zbar_symbol_get_data(symbol));
  }
  // The symbol's data belongs to the scan results, so it is copied into the QString before this.
  zbar_image_destroy(frame);
  zbar_image_scanner_destroy(scanner);
  return text;
}

TEST(StoreQr, TheCodeReadsBackAsTheStoreLink) {
  struct Case {
    // "/?store_id=" and the id are appended to the website as it stands, so an address that
    // already ends in a slash gets two.
    QString website, id, content;
  } cases[] = {
      {"https://shop.dz", "12", "https://shop.dz/?store_id=12"},
      {"https://shop.dz/", "12", "https://shop.dz//?store_id=12"},
      {"https://متجر.dz/boutique", "store-7", "https://متجر.dz/boutique/?store_id=store-7"},
      {"https://shop.dz/" + QString(300, 'a'), "12",
       "https://shop.dz/" + QString(300, 'a') + "/?store_id=12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content.toStdString());
    EXPECT_EQ(cloud::store_qr_content(c.website, c.id), c.content);
    const QImage image = cloud::store_qr_image(c.content);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(decode(image), c.content);
  }
}

TEST(StoreQr, TenPixelsAModuleInsideAFourModuleWhiteBorder) {
  for (const QString& content :
       {QString("https://shop.dz/?store_id=12"), "https://shop.dz/" + QString(300, 'a')}) {
    SCOPED_TRACE(content.size());
    const QImage image = cloud::store_qr_image(content);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    ASSERT_EQ(image.width(), image.height());
    ASSERT_EQ(image.width() % 10, 0);
    // A symbol is 21 modules a side plus 4 per version above the first.
    const int modules = image.width() / 10 - 8;
    // For example, 330 pixels are 33 modules. Less 4 of border on each side that leaves 25, which
    // is 21 + 4, the second version.
    EXPECT_GE(modules, 21);
    EXPECT_EQ((modules - 21) % 4, 0);
    for (int i = 0; i < image.width(); ++i) {
      // Offsets 0 and 39 are the first and last pixel of the top and left border, and size - 40 is
      // the innermost line of the bottom and right border. A border narrower than four modules
      // would put dark pixels on one of these lines.
      for (const QPoint p : {QPoint(i, 0), QPoint(i, 39), QPoint(0, i), QPoint(39, i),
                             QPoint(i, image.height() - 40), QPoint(image.width() - 40, i)}) {
        ASSERT_EQ(image.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
      }
    }
    // The finder pattern's dark corner starts right inside the border, a whole module wide.
    EXPECT_EQ(image.pixelColor(40, 40), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(49, 49), QColor(Qt::black));
    // The last pixel before the right border, where the top right finder pattern has its dark
    // corner.
    EXPECT_EQ(image.pixelColor(image.width() - 41, 40), QColor(Qt::black));
  }
  // More content needs a higher version. Module size is fixed, so the image grows instead of its
  // modules shrinking.
  EXPECT_LT(cloud::store_qr_image("https://shop.dz/?store_id=12").width(),
            cloud::store_qr_image("https://shop.dz/" + QString(300, 'a')).width());
}

}  // namespace
}  // namespace pos
