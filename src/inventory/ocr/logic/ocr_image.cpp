/*
 * Decodes an invoice picture and prepares it for recognition. preprocess_for_ocr works in a fixed
 * order: grey, contrast stretch, sharpening, then enlargement, so the histogram and the filter see
 * the picture's own pixels and not interpolated ones. Decoding failures become OcrError, while
 * errors of the preprocessing steps pass through unchanged.
 */
#include "inventory/ocr/logic/ocr_image.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>

#include "core/translator.h"
#include "inventory/ocr/logic/ocr_error.h"
#include "platform/logic/image_codecs.h"
#include "platform/logic/picture_file.h"

namespace pos::inventory::ocr {

namespace {

QString unreadable(const QString& path) {
  return _(QStringLiteral("inv_ocr_image_unreadable"), {QFileInfo(path).fileName()});
}

}  // namespace

QImage read_invoice_image(const QString& path) {
  QImage image;
  try {
    image =
        platform::image_decode_colour(platform::read_picture_file(path, platform::kPhotoBudget));
  } catch (const platform::PictureTooLarge& e) {
    // A size refusal keeps its own text; other failures get the general unreadable message.
    throw OcrError(e.text());
  } catch (const std::exception&) {
    throw OcrError(unreadable(path));
  }
  if (image.isNull()) throw OcrError(unreadable(path));
  return image;
}

QSize ocr_target_size(int width, int height) {
  const int longer = std::max(width, height);
  // Also returns an empty size unchanged, which keeps the division below from dividing by zero.
  // For example, 1200 x 801 gives a scale of 1.5 and becomes 1800 x 1201.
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
  // Integer division: 12,000 pixels lose 120 at each end, fewer than 100 lose none.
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
  // After the cut, lo and hi are the darkest and brightest levels that still hold pixels.
  int lo = 0;
  while (lo < 256 && hist[lo] == 0) ++lo;
  int hi = 255;
  while (hi >= 0 && hist[hi] == 0) --hi;
  // A picture of one shade, or an empty one, has no range to stretch and skips this.
  if (hi > lo) {
    const double scale = 255.0 / (hi - lo);
    const double offset = -lo * scale;
    std::array<uchar, 256> lut{};
    for (int i = 0; i < 256; ++i) {
      // With lo 100 and hi 151 the scale is 5 and the offset -500: level 120 becomes 100, 151
      // becomes 255, and the cut-off level 90 gives -50, clamped to 0.
      lut[i] = static_cast<uchar>(std::clamp(static_cast<int>(i * scale + offset), 0, 255));
    }
    for (int y = 0; y < grey.height(); ++y) {
      uchar* row = grey.scanLine(y);
      for (int x = 0; x < grey.width(); ++x) row[x] = lut[row[x]];
    }
  }

  // The weights add up to 1, so flat areas keep their brightness.
  static constexpr float kSharpen[9] = {-0.125f, -0.125f, -0.125f, -0.125f, 2.0f,
                                        -0.125f, -0.125f, -0.125f, -0.125f};
  const QImage sharp = platform::image_filter_3x3(grey, kSharpen);

  const QSize target = ocr_target_size(sharp.width(), sharp.height());
  if (target == sharp.size()) return sharp;
  return platform::image_resize(sharp, target.width(), target.height());
}

}  // namespace pos::inventory::ocr
