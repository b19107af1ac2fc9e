#pragma once
// Logo images for printing (decoded, flattened over white) and the Lanczos resampling every
// picture of the program goes through.

#include <QImage>
#include <QString>

namespace pos::platform {

// The image file as 8-bit RGB; transparent parts (alpha channel or a palette's transparent
// colour) are blended over white so soft edges stay clean. Throws PrintError with the decoder's
// message when the file cannot be read.
QImage load_logo_rgb(const QString& path);

// The program's one picture resampler (cards, stored pictures, previews, printed logos): the
// Lanczos filter of the picture module to exactly width x height, as RGB888, or as
// premultiplied RGBA8888 when the image has an alpha channel (transparent parts stay so, edges
// get no dark fringe); throws PrintError for an empty source, a target size below one pixel or
// a picture module that cannot be loaded.
QImage resize_lanczos(const QImage& image, int width, int height);

// Shrinks, keeping the aspect ratio, until both sides fit the box; never enlarges.
QImage shrink_to_fit(const QImage& image, int max_width, int max_height);

}  // namespace pos::platform
