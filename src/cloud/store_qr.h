#pragma once
// The store's QR code: the shop's web-site address with the store id, which opens the online
// store with this store chosen.

#include <QImage>
#include <QString>

namespace pos::cloud {

// `website_url` as stored (a trailing "/" kept), "/?store_id=", the id; never the key.
QString store_qr_content(const QString& website_url, const QString& store_id);
// Error-correction level M, the smallest version that holds the text, 10 pixels per module and
// a quiet zone of 4 modules, black on white, 24-bit RGB: (modules + 8) x 10 pixels a side. A
// null image when the text cannot be encoded.
QImage store_qr_image(const QString& content);

}  // namespace pos::cloud
