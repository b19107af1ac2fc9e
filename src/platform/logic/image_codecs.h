#pragma once
// Picture decoding and encoding on Qt's readers and writers; resampling and filters on
// OpenCV's core and image processing (its codecs bring a long chain of libraries to every
// start of the program). Each throws a std::exception when the library fails.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace pos::platform {

// A picture file's bytes as opaque 8-bit RGB888 (any depth, transparent parts over white); a
// null image for bytes that are no picture.
QImage image_decode(const QByteArray& bytes);
// A picture file's bytes as 8-bit RGB888, alpha dropped (colours as stored), orientation tags
// ignored; null when unreadable.
QImage image_decode_colour(const QByteArray& bytes);
// The RGB888 picture as JPEG; empty when the encoder refuses it.
QByteArray image_encode_jpeg(const QImage& rgb, int quality);
// Lanczos resampling to exactly width x height of a Grayscale8, RGB888 or
// RGBA8888_Premultiplied picture (colours kept at or below coverage), in the same format.
QImage image_resize(const QImage& image, int width, int height);
// Grayscale8 of an RGB888 picture by the ITU-R 601-2 weights.
QImage image_grey(const QImage& rgb);
// The 3 x 3 filter (row-major weights) over a Grayscale8 picture, edges replicated.
QImage image_filter_3x3(const QImage& grey, const float (&kernel)[9]);

}  // namespace pos::platform
