#pragma once
// The invoice picture: read from its file as stored, then prepared for the engine, which reads
// phone photos with uneven light far better once they are grey, stretched in contrast,
// sharpened and large enough.

#include <QImage>
#include <QSize>
#include <QString>

namespace pos::inventory::ocr {

// The longer side the engine gets at least.
inline constexpr int kOcrTargetSide = 1800;

// 8-bit colour (RGB888), alpha dropped, orientation tags ignored, read within the photo budget
// (platform/logic/picture_file.h). Throws OcrError with a translated text for a picture that
// is too large or cannot be decoded.
QImage read_invoice_image(const QString& path);

// Grey by the ITU-R 601-2 weights, contrast stretched with 1 % cut at each end, the 3 x 3
// sharpen, and a Lanczos enlargement to a longer side of 1800 (sizes truncated); a picture of
// that side or more keeps its size. Grayscale8 out; throws what the picture module throws.
QImage preprocess_for_ocr(const QImage& rgb);

// The size preprocessing gives a picture of this size.
QSize ocr_target_size(int width, int height);

}  // namespace pos::inventory::ocr
