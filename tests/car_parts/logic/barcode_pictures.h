#pragma once
// Barcodes drawn module by module, black on white with their quiet zones, as a camera or a photo
// would show them: EAN-13 and Code 128 from their bar patterns, QR codes from libqrencode.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace pos::test {

// The 12 digits and their check digit; `ink` colours the bars.
QImage ean13_picture(const QString& twelve_digits, QColor ink = Qt::black);
// The check digit appended to 12 digits.
QString ean13_with_check(const QString& twelve_digits);
// Printable ASCII in code set B.
QImage code128_picture(const QByteArray& text);
// Any bytes, in 8-bit mode.
QImage qr_picture(const QByteArray& bytes);
// `code` in the middle of a white frame of `size`, as the camera sees it.
QImage frame_with(const QImage& code, QSize size);
// A frame without any code.
QImage blank_frame(QSize size);

}  // namespace pos::test
