#include "inventory/ocr/logic/ocr_image.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <array>

#include "core/translator.h"
#include "inventory/ocr/logic/ocr_error.h"
#include "platform/logic/image_codecs.h"

namespace pos::inventory::ocr {

namespace {

quint32 le(const QByteArray& b, int at, int bytes) {
  quint32 v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<quint8>(b[at + i]);
  return v;
}

// WebP keeps its canvas size in the first chunk; Qt reads it only with an extra plug-in.
std::optional<QSize> webp_size(const QByteArray& head) {
  if (head.size() < 30 || !head.startsWith("RIFF") || head.mid(8, 4) != "WEBP") {
    return std::nullopt;
  }
  const QByteArray chunk = head.mid(12, 4);
  if (chunk == "VP8X") {
    return QSize(static_cast<int>(le(head, 24, 3)) + 1, static_cast<int>(le(head, 27, 3)) + 1);
  }
  if (chunk == "VP8L" && static_cast<quint8>(head[20]) == 0x2f) {
    const quint32 bits = le(head, 21, 4);
    return QSize(static_cast<int>(bits & 0x3fff) + 1, static_cast<int>((bits >> 14) & 0x3fff) + 1);
  }
  if (chunk == "VP8 ") {
    return QSize(static_cast<int>(le(head, 26, 2) & 0x3fff),
                 static_cast<int>(le(head, 28, 2) & 0x3fff));
  }
  return std::nullopt;
}

quint32 be32(const QByteArray& b, int at) {
  quint32 v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<quint8>(b[at + i]);
  return v;
}

// The PNG header chunk comes first; Qt's reader wants more of the file before it tells.
std::optional<QSize> png_size(const QByteArray& head) {
  if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR") {
    return std::nullopt;
  }
  const quint32 w = be32(head, 16);
  const quint32 h = be32(head, 20);
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
  return QSize(static_cast<int>(w), static_cast<int>(h));
}

QString unreadable(const QString& path) {
  return _(QStringLiteral("inv_ocr_image_unreadable"), {QFileInfo(path).fileName()});
}

}  // namespace

std::optional<QSize> stored_image_size(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray head = file.read(32);
  if (const auto webp = webp_size(head)) return webp;
  if (const auto png = png_size(head)) return png;
  file.close();
  QImageReader reader(path);
  const QSize size = reader.size();
  if (!size.isValid()) return std::nullopt;
  return size;
}

QImage read_invoice_image(const QString& path) {
  if (const auto size = stored_image_size(path)) {
    const qint64 pixels = static_cast<qint64>(size->width()) * size->height();
    if (pixels > kMaxInvoicePixels) {
      throw OcrError(_(QStringLiteral("inv_ocr_image_too_large"),
                       {size->width(), size->height(), kMaxInvoicePixels / 1'000'000}));
    }
  }
  QImage image;
  try {
    image = platform::image_read(path);
  } catch (const std::exception&) {
    throw OcrError(unreadable(path));
  }
  if (image.isNull()) throw OcrError(unreadable(path));
  return image;
}

QSize ocr_target_size(int width, int height) {
  const int longer = std::max(width, height);
  if (longer <= 0 || longer >= kOcrTargetSide) return QSize(width, height);
  const double scale = static_cast<double>(kOcrTargetSide) / static_cast<double>(longer);
  return QSize(static_cast<int>(width * scale), static_cast<int>(height * scale));
}

QImage preprocess_for_ocr(const QImage& rgb) {
  QImage grey = platform::image_grey(rgb);

  // Auto-contrast: 1 % of the pixels cut off at each end of the histogram, the rest stretched.
  std::array<qint64, 256> hist{};
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* row = grey.constScanLine(y);
    for (int x = 0; x < grey.width(); ++x) ++hist[row[x]];
  }
  const qint64 total = static_cast<qint64>(grey.height()) * grey.width();
  qint64 cut = total / 100;
  for (int lo = 0; lo < 256 && cut > 0; ++lo) {
    const qint64 take = std::min(cut, hist[lo]);
    hist[lo] -= take;
    cut -= take;
  }
  cut = total / 100;
  for (int hi = 255; hi >= 0 && cut > 0; --hi) {
    const qint64 take = std::min(cut, hist[hi]);
    hist[hi] -= take;
    cut -= take;
  }
  int lo = 0;
  while (lo < 256 && hist[lo] == 0) ++lo;
  int hi = 255;
  while (hi >= 0 && hist[hi] == 0) --hi;
  if (hi > lo) {
    const double scale = 255.0 / (hi - lo);
    const double offset = -lo * scale;
    std::array<uchar, 256> lut{};
    for (int i = 0; i < 256; ++i) {
      lut[i] = static_cast<uchar>(std::clamp(static_cast<int>(i * scale + offset), 0, 255));
    }
    for (int y = 0; y < grey.height(); ++y) {
      uchar* row = grey.scanLine(y);
      for (int x = 0; x < grey.width(); ++x) row[x] = lut[row[x]];
    }
  }

  static constexpr float kSharpen[9] = {-0.125f, -0.125f, -0.125f, -0.125f, 2.0f,
                                        -0.125f, -0.125f, -0.125f, -0.125f};
  const QImage sharp = platform::image_filter_3x3(grey, kSharpen);

  const QSize target = ocr_target_size(sharp.width(), sharp.height());
  if (target == sharp.size()) return sharp;
  return platform::image_resize(sharp, target.width(), target.height());
}

}  // namespace pos::inventory::ocr
