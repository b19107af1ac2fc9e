/*
 * Builds the address that opens the online store and draws it as a QR image. store_qr_content
 * joins the text, and store_qr_image has libqrencode encode it, then paints the dark modules onto
 * a white square.
 */
#include "cloud/store_qr.h"

#include <qrencode.h>

#include <memory>

namespace pos::cloud {

namespace {

constexpr int kModulePixels = 10;
constexpr int kQuietModules = 4;

}  // namespace

QString store_qr_content(const QString& website_url, const QString& store_id) {
  return website_url + QStringLiteral("/?store_id=") + store_id;
}

// Version 0 lets the library choose the size. A symbol 25 modules wide gives (25 + 8) x 10 = 330
// pixels a side.
QImage store_qr_image(const QString& content) {
  const QByteArray text = content.toUtf8();
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeString(text.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
  if (!code || code->width <= 0) return QImage();
  const int modules = code->width;
  const int side = (modules + 2 * kQuietModules) * kModulePixels;
  QImage image(side, side, QImage::Format_RGB888);
  if (image.isNull()) return QImage();
  image.fill(Qt::white);
  for (int y = 0; y < modules; ++y) {
    for (int x = 0; x < modules; ++x) {
      // Bit 0 of each byte: the module is dark.
      if (!(code->data[y * modules + x] & 1)) continue;
      const int left = (x + kQuietModules) * kModulePixels;
      const int top = (y + kQuietModules) * kModulePixels;
      for (int row = top; row < top + kModulePixels; ++row) {
        // Asks for each row's address because QImage pads rows to four bytes: 330 pixels take 990
        // bytes, stored as 992.
        uchar* line = image.scanLine(row) + left * 3;
        std::fill(line, line + kModulePixels * 3, uchar(0));
      }
    }
  }
  return image;
}

}  // namespace pos::cloud
