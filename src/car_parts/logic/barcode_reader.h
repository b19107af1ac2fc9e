#pragma once
// Barcodes read with zbar from a camera frame or from a photo: EAN-13, Code 128, QR and the other
// kinds zbar reads by default.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace pos::car_parts {

// The first code zbar reports in `picture`, read from its luminance, as text; none when the
// picture holds no code. A code whose text ends up empty gives "".
std::optional<QString> read_barcode(const QImage& picture);

// A code's bytes as UTF-8 text; bytes that are not part of a UTF-8 character are left out.
QString code_text(const QByteArray& bytes);

// `size` shrunk to fit inside `box` keeping its shape, rounded to whole pixels (1280 x 720 in
// 440 x 330 gives 440 x 248); a size that already fits is kept.
QSize fit_within(QSize size, QSize box);

}  // namespace pos::car_parts
