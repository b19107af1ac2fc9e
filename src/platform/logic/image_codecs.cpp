/*
 * Turns picture files into 8-bit Qt images and back, and resamples or filters them with OpenCV. Qt
 * does the reading and writing; for the rest, a Qt image is wrapped as a matrix over its own
 * pixels, OpenCV writes to a new matrix, and that is copied into a fresh Qt image. No state is
 * kept between calls. Undecodable bytes give a null image, while unsupported formats and failed
 * allocations throw.
 */
#include "platform/logic/image_codecs.h"

#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <stdexcept>
#include <vector>

namespace pos::platform {

namespace {

// The pixel formats that may cross to OpenCV and back, one byte per channel. A null image has an
// invalid format and so ends in the throw too.
int channels_of(QImage::Format format) {
  switch (format) {
    case QImage::Format_Grayscale8:
      return 1;
    case QImage::Format_RGB888:
      return 3;
    case QImage::Format_RGBA8888_Premultiplied:
      return 4;
    default:
      throw std::invalid_argument("unsupported picture format");
  }
}

// OpenCV's view of the picture's own pixels, no copy.
cv::Mat view(const QImage& image) {
  // The matrix is valid only while `image` lives and keeps its pixels. The cast is there because
  // cv::Mat takes no const data, so callers must use the result as input only.
  return cv::Mat(image.height(), image.width(), CV_8UC(channels_of(image.format())),
                 const_cast<uchar*>(image.constBits()), static_cast<size_t>(image.bytesPerLine()));
}

QImage to_image(const cv::Mat& m, QImage::Format format) {
  if (m.empty()) return QImage();
  if (m.type() != CV_8UC(channels_of(format))) throw std::logic_error("picture type mismatch");
  QImage out(m.cols, m.rows, format);
  if (out.isNull()) throw std::bad_alloc();
  const size_t row = static_cast<size_t>(m.cols) * m.elemSize();
  // Copied row by row because Qt pads scan lines to 4 bytes: an RGB888 row 5 pixels wide holds 15
  // bytes but takes up 16.
  for (int y = 0; y < m.rows; ++y) std::copy_n(m.ptr<uchar>(y), row, out.scanLine(y));
  return out;
}

}  // namespace

QImage image_decode(const QByteArray& bytes) {
  QImage image;
  if (bytes.isEmpty() || !image.loadFromData(bytes)) return QImage();
  if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB888);
  // Whatever is transparent becomes white, by the exact weights rather than the painter's.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  QImage out(argb.size(), QImage::Format_RGB888);
  if (out.isNull()) throw std::bad_alloc();
  for (int y = 0; y < argb.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    uchar* px = out.scanLine(y);
    for (int x = 0; x < argb.width(); ++x) {
      // Each channel becomes c x a + 255 x (1 - a). Black with alpha 128 gives 255 x 127/255 =
      // 127; with alpha 0 any colour gives 255.
      const float a = static_cast<float>(qAlpha(in[x])) / 255.0f;
      const auto over_white = [a](int c) {
        return static_cast<uchar>(std::lround(static_cast<float>(c) * a + 255.0f * (1.0f - a)));
      };
      px[3 * x] = over_white(qRed(in[x]));
      px[3 * x + 1] = over_white(qGreen(in[x]));
      px[3 * x + 2] = over_white(qBlue(in[x]));
    }
  }
  return out;
}

// Differs from image_decode only where there is transparency: a pixel stored as red with alpha 0
// stays red here and turns white there.
QImage image_decode_colour(const QByteArray& bytes) {
  QImage image;
  if (bytes.isEmpty() || !image.loadFromData(bytes)) return QImage();
  // Straight colour: the alpha channel is dropped, never blended.
  return image.convertToFormat(QImage::Format_ARGB32).convertToFormat(QImage::Format_RGB888);
}

QByteArray image_encode_jpeg(const QImage& rgb, int quality) {
  QByteArray out;
  QBuffer buffer(&out);
  if (!buffer.open(QIODevice::WriteOnly) ||
      !rgb.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPEG", quality)) {
    // A failed save may have left some bytes in `out`, so a new empty array is returned instead.
    return {};
  }
  return out;
}

QImage image_resize(const QImage& image, int width, int height) {
  cv::Mat resized;
  cv::resize(view(image), resized, cv::Size(width, height), 0, 0, cv::INTER_LANCZOS4);
  // Lanczos has negative weights and each channel is rounded apart, so a premultiplied colour can
  // come out at 104 where alpha is 100; it is cut to 100. Pictures of one or three channels need
  // no such step.
  if (resized.channels() == 4) {
    // The filter's overshoot must not leave a colour above its coverage.
    for (int y = 0; y < resized.rows; ++y) {
      auto* px = resized.ptr<cv::Vec4b>(y);
      for (int x = 0; x < resized.cols; ++x)
        for (int c = 0; c < 3; ++c) px[x][c] = std::min(px[x][c], px[x][3]);
    }
  }
  return to_image(resized, image.format());
}

QImage image_grey(const QImage& rgb) {
  const QImage in = rgb.convertToFormat(QImage::Format_RGB888);
  cv::Mat grey;
  cv::cvtColor(view(in), grey, cv::COLOR_RGB2GRAY);
  return to_image(grey, QImage::Format_Grayscale8);
}

QImage image_filter_3x3(const QImage& grey, const float (&kernel)[9]) {
  const QImage in = grey.convertToFormat(QImage::Format_Grayscale8);
  const cv::Mat k(3, 3, CV_32F, const_cast<float*>(kernel));
  cv::Mat filtered;
  // The output depth of CV_8U clamps sums, so -20 becomes 0 and 300 becomes 255. The (-1, -1)
  // anchor is the kernel's centre, and the weights are applied as given, without flipping.
  cv::filter2D(view(in), filtered, CV_8U, k, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
  return to_image(filtered, QImage::Format_Grayscale8);
}

}  // namespace pos::platform
