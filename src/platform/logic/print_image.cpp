#include "platform/logic/print_image.h"

#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/logic/print_surface.h"

namespace pos::platform {

QImage load_logo_rgb(const QString& path) {
  QImageReader reader(path);
  QImage img = reader.read();
  if (img.isNull())
    throw PrintError(QStringLiteral("cannot identify image file '%1': %2")
                         .arg(path, reader.errorString())
                         .toStdString());
  if (!img.hasAlphaChannel()) return img.convertToFormat(QImage::Format_RGB888);
  QImage flat(img.size(), QImage::Format_RGB888);
  flat.fill(Qt::white);
  QPainter p(&flat);
  p.drawImage(0, 0, img.convertToFormat(QImage::Format_ARGB32));
  p.end();
  return flat;
}

namespace {

double lanczos(double x) {
  constexpr double a = 3.0;
  if (x == 0.0) return 1.0;
  if (x <= -a || x >= a) return 0.0;
  const double px = std::numbers::pi * x;
  return a * std::sin(px) * std::sin(px / a) / (px * px);
}

struct Tap {
  int first = 0;
  std::vector<double> weights;
};

// For each output position, the source span and normalised weights (filter widened on shrink).
std::vector<Tap> taps(int src, int dst) {
  std::vector<Tap> out(dst);
  const double scale = static_cast<double>(src) / dst;
  const double support = 3.0 * std::max(1.0, scale);
  const double fscale = std::max(1.0, scale);
  for (int i = 0; i < dst; ++i) {
    const double center = (i + 0.5) * scale;
    int lo = std::max(0, static_cast<int>(std::floor(center - support)));
    int hi = std::min(src - 1, static_cast<int>(std::ceil(center + support)));
    Tap& t = out[i];
    t.first = lo;
    double sum = 0;
    for (int j = lo; j <= hi; ++j) {
      const double w = lanczos((j + 0.5 - center) / fscale);
      t.weights.push_back(w);
      sum += w;
    }
    if (sum != 0)
      for (double& w : t.weights) w /= sum;
  }
  return out;
}

std::uint8_t clamp_byte(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

QImage resize_lanczos(const QImage& image, int width, int height) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0)
    throw PrintError("cannot resize an empty image");
  if (width < 1 || height < 1)
    throw PrintError(QStringLiteral("height and width must be > 0 (%1 x %2)")
                         .arg(width)
                         .arg(height)
                         .toStdString());
  // Colour is weighted by coverage (premultiplied), so transparent pixels lend no colour to the
  // edges they border.
  const bool alpha = image.hasAlphaChannel();
  const QImage src =
      image.convertToFormat(alpha ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGB888);
  const int channels = alpha ? 4 : 3;
  const int sw = src.width();
  const int sh = src.height();
  const auto hx = taps(sw, width);
  const auto vy = taps(sh, height);
  // Horizontal pass into doubles, then vertical pass into bytes.
  std::vector<double> mid(static_cast<size_t>(width) * sh * channels);
  for (int y = 0; y < sh; ++y) {
    const uchar* row = src.constScanLine(y);
    for (int x = 0; x < width; ++x) {
      double acc[4] = {0, 0, 0, 0};
      const Tap& t = hx[x];
      for (size_t k = 0; k < t.weights.size(); ++k) {
        const uchar* px = row + (t.first + k) * channels;
        for (int c = 0; c < channels; ++c) acc[c] += px[c] * t.weights[k];
      }
      double* to = &mid[(static_cast<size_t>(y) * width + x) * channels];
      for (int c = 0; c < channels; ++c) to[c] = acc[c];
    }
  }
  QImage out(width, height, src.format());
  for (int y = 0; y < height; ++y) {
    uchar* row = out.scanLine(y);
    const Tap& t = vy[y];
    for (int x = 0; x < width; ++x) {
      double acc[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < t.weights.size(); ++k) {
        const double* px = &mid[(static_cast<size_t>(t.first + k) * width + x) * channels];
        for (int c = 0; c < channels; ++c) acc[c] += px[c] * t.weights[k];
      }
      uchar* px = row + x * channels;
      for (int c = 0; c < channels; ++c) px[c] = clamp_byte(acc[c]);
      // The filter's overshoot must not leave a colour above its coverage.
      if (alpha) {
        for (int c = 0; c < 3; ++c) px[c] = std::min(px[c], px[3]);
      }
    }
  }
  return out;
}

QImage shrink_to_fit(const QImage& image, int max_width, int max_height) {
  const int w = image.width();
  const int h = image.height();
  if (w <= max_width && h <= max_height) return image;
  const double scale =
      std::min(static_cast<double>(max_width) / w, static_cast<double>(max_height) / h);
  const int nw = std::clamp(static_cast<int>(std::lround(w * scale)), 1, max_width);
  const int nh = std::clamp(static_cast<int>(std::lround(h * scale)), 1, max_height);
  return resize_lanczos(image, nw, nh);
}

}  // namespace pos::platform
