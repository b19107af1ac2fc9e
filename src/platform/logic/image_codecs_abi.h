#pragma once
// The calls the picture module offers, shared by the module and its loader. Each returns false
// with `error` filled when the picture library failed; nothing is thrown across the edge.

#include <QByteArray>
#include <QImage>
#include <string>

#if defined(_WIN32)
#define POS_IMAGE_CODECS_EXPORT __declspec(dllexport)
#else
#define POS_IMAGE_CODECS_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
// A picture file's bytes as opaque 8-bit RGB888, transparent parts over white; null when the
// bytes are no picture it reads.
using PosImageDecode = bool (*)(const QByteArray* bytes, QImage* out, std::string* error) noexcept;
// A picture file (native path) as 8-bit RGB888, alpha dropped, orientation tags ignored; null
// when unreadable.
using PosImageRead = bool (*)(const QByteArray* path, QImage* out, std::string* error) noexcept;
// An RGB888 picture as JPEG; `written` is the encoder's own answer.
using PosImageEncode = bool (*)(const QImage* image, int quality, QByteArray* out, bool* written,
                                std::string* error) noexcept;
// Lanczos resampling of a Grayscale8, RGB888 or RGBA8888_Premultiplied picture to exactly
// width x height, same format.
using PosImageResize = bool (*)(const QImage* image, int width, int height, QImage* out,
                                std::string* error) noexcept;
// Grey (Grayscale8) of an RGB888 picture by the ITU-R 601-2 weights.
using PosImageGrey = bool (*)(const QImage* rgb, QImage* out, std::string* error) noexcept;
// A 3 x 3 filter (row-major weights) over a Grayscale8 picture, edges replicated.
using PosImageFilter3x3 = bool (*)(const QImage* grey, const float* kernel, QImage* out,
                                   std::string* error) noexcept;
}
