#include "platform/logic/image_codecs.h"

#include <algorithm>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <stdexcept>
#include <vector>

namespace pos::platform {

namespace {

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
  return cv::Mat(image.height(), image.width(), CV_8UC(channels_of(image.format())),
                 const_cast<uchar*>(image.constBits()), static_cast<size_t>(image.bytesPerLine()));
}

QImage to_image(const cv::Mat& m, QImage::Format format) {
  if (m.empty()) return QImage();
  if (m.type() != CV_8UC(channels_of(format))) throw std::logic_error("picture type mismatch");
  QImage out(m.cols, m.rows, format);
  if (out.isNull()) throw std::bad_alloc();
  const size_t row = static_cast<size_t>(m.cols) * m.elemSize();
  for (int y = 0; y < m.rows; ++y) std::copy_n(m.ptr<uchar>(y), row, out.scanLine(y));
  return out;
}

QImage bgr_to_image(const cv::Mat& bgr) {
  if (bgr.empty()) return QImage();
  cv::Mat rgb;
  cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
  return to_image(rgb, QImage::Format_RGB888);
}

cv::Mat to_8_bit(const cv::Mat& image) {
  if (image.depth() == CV_8U) return image;
  cv::Mat out;
  if (image.depth() == CV_16U) {
    image.convertTo(out, CV_8U, 1.0 / 257.0);
  } else {
    double lo = 0, hi = 0;
    cv::minMaxLoc(image.reshape(1), &lo, &hi);
    const double scale = hi > lo ? 255.0 / (hi - lo) : 1.0;
    image.convertTo(out, CV_8U, scale, -lo * scale);
  }
  return out;
}

// Three 8-bit channels (BGR); whatever is transparent becomes white.
cv::Mat to_opaque_bgr(const cv::Mat& image) {
  switch (image.channels()) {
    case 3:
      return image;
    case 1: {
      cv::Mat out;
      cv::cvtColor(image, out, cv::COLOR_GRAY2BGR);
      return out;
    }
    case 2:
    case 4: {
      std::vector<cv::Mat> planes;
      cv::split(image, planes);
      const cv::Mat alpha = planes.back();
      cv::Mat colour;
      if (image.channels() == 2) {
        cv::cvtColor(planes[0], colour, cv::COLOR_GRAY2BGR);
      } else {
        cv::merge(std::vector<cv::Mat>{planes[0], planes[1], planes[2]}, colour);
      }
      cv::Mat white(image.size(), CV_8UC3, cv::Scalar(255, 255, 255));
      cv::Mat a;
      cv::cvtColor(alpha, a, cv::COLOR_GRAY2BGR);
      a.convertTo(a, CV_32FC3, 1.0 / 255.0);
      cv::Mat c, w;
      colour.convertTo(c, CV_32FC3);
      white.convertTo(w, CV_32FC3);
      cv::Mat blended = c.mul(a) + w.mul(cv::Scalar::all(1.0) - a);
      cv::Mat out;
      blended.convertTo(out, CV_8UC3);
      return out;
    }
    default:
      throw std::runtime_error("unsupported number of colour channels");
  }
}

}  // namespace

QImage image_decode(const QByteArray& bytes) {
  if (bytes.isEmpty()) return QImage();
  const cv::Mat raw(1, static_cast<int>(bytes.size()), CV_8U, const_cast<char*>(bytes.constData()));
  const cv::Mat image = cv::imdecode(raw, cv::IMREAD_UNCHANGED);
  return image.empty() ? QImage() : bgr_to_image(to_opaque_bgr(to_8_bit(image)));
}

QImage image_decode_colour(const QByteArray& bytes) {
  if (bytes.isEmpty()) return QImage();
  const cv::Mat raw(1, static_cast<int>(bytes.size()), CV_8U, const_cast<char*>(bytes.constData()));
  const cv::Mat image = cv::imdecode(raw, cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
  return image.empty() || image.type() != CV_8UC3 ? QImage() : bgr_to_image(image);
}

QByteArray image_encode_jpeg(const QImage& rgb, int quality) {
  const QImage in = rgb.convertToFormat(QImage::Format_RGB888);
  cv::Mat bgr;
  cv::cvtColor(view(in), bgr, cv::COLOR_RGB2BGR);
  std::vector<uchar> bytes;
  if (!cv::imencode(".jpg", bgr, bytes, {cv::IMWRITE_JPEG_QUALITY, quality})) return {};
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

QImage image_resize(const QImage& image, int width, int height) {
  cv::Mat resized;
  cv::resize(view(image), resized, cv::Size(width, height), 0, 0, cv::INTER_LANCZOS4);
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
  cv::filter2D(view(in), filtered, CV_8U, k, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
  return to_image(filtered, QImage::Format_Grayscale8);
}

}  // namespace pos::platform
