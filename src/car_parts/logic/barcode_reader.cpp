/*
 * Turns a picture into the text of one code. read_barcode makes a tightly packed greyscale copy,
 * lets zbar scan it, and hands the first symbol's raw bytes to code_text, which keeps just the
 * well-formed UTF-8. The scanner, the image and the pixel copy live for a single call, so calls
 * share no state. fit_within stands apart as plain size arithmetic.
 */
#include "car_parts/logic/barcode_reader.h"

#include <zbar.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace pos::car_parts {

namespace {

// The length of the UTF-8 character at `i`, or 0 when the bytes there are not one (a stray
// continuation byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
int utf8_length_at(const QByteArray& bytes, qsizetype i) {
  const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  int length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // C0 and C1 could only start overlong two-byte forms, so they end in the final branch together
  // with stray continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The special limits apply to the second byte alone. After E0 it starts at A0, because E0 9F
    // BF would be an overlong form of U+07FF; after ED it stops at 9F, because ED A0 80 would be
    // the surrogate U+D800.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Tested before any byte after the lead is read, so a sequence cut off by the end of the array
  // never causes a read past it.
  if (i + length > bytes.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (int k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

struct ScannerFree {
  void operator()(zbar::zbar_image_scanner_t* s) const { zbar::zbar_image_scanner_destroy(s); }
};
struct ImageFree {
  void operator()(zbar::zbar_image_t* i) const { zbar::zbar_image_destroy(i); }
};

}  // namespace

QString code_text(const QByteArray& bytes) {
  QByteArray valid;
  valid.reserve(bytes.size());
  for (qsizetype i = 0; i < bytes.size();) {
    const int length = utf8_length_at(bytes, i);
    // One byte is skipped, not a whole presumed sequence, so a character right after a bad byte
    // survives: the bytes 41 C3 42 give "AB".
    if (length == 0) {
      ++i;
      continue;
    }
    valid.append(bytes.constData() + i, length);
    i += length;
  }
  return QString::fromUtf8(valid);
}

QSize fit_within(QSize size, QSize box) {
  if (size.width() <= box.width() && size.height() <= box.height()) return size;
  // The smaller ratio makes both sides fit. The lower bound of 1 keeps a very thin picture from
  // vanishing: 2000 x 1 in 100 x 100 has scale 0.05 and gives 100 x 1, not 100 x 0.
  const double scale = std::min(static_cast<double>(box.width()) / size.width(),
                                static_cast<double>(box.height()) / size.height());
  return QSize(std::max(1, static_cast<int>(std::lround(size.width() * scale))),
               std::max(1, static_cast<int>(std::lround(size.height() * scale))));
}

std::optional<QString> read_barcode(const QImage& picture) {
  if (picture.isNull()) return std::nullopt;
  const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
  const int width = grey.width();
  const int height = grey.height();
  // zbar wants the rows without the padding QImage keeps at their ends.
  QByteArray pixels(static_cast<qsizetype>(width) * height, Qt::Uninitialized);
  for (int y = 0; y < height; ++y)
    std::copy_n(grey.constScanLine(y), width, pixels.data() + static_cast<qsizetype>(y) * width);

  const std::unique_ptr<zbar::zbar_image_scanner_t, ScannerFree> scanner(
      zbar::zbar_image_scanner_create());
  // A QR code's own bytes, not zbar's guess at their character set: one stray byte would
  // otherwise turn the whole text into other letters.
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);
  const std::unique_ptr<zbar::zbar_image_t, ImageFree> image(zbar::zbar_image_create());
  // Y800 is one luminance byte per pixel, row after row, which is exactly how `pixels` was filled.
  zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(image.get(), static_cast<unsigned>(width),
                            static_cast<unsigned>(height));
  // Without a cleanup handler zbar does not free the bytes. They belong to `pixels`, which is
  // declared before the image and therefore outlives it.
  zbar::zbar_image_set_data(image.get(), pixels.constData(),
                            static_cast<unsigned long>(pixels.size()), nullptr);
  // Zero means that no symbol was found, a negative value that the scan failed; both give no
  // result.
  if (zbar::zbar_scan_image(scanner.get(), image.get()) <= 0) return std::nullopt;
  const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image.get());
  if (!symbol) return std::nullopt;
  // The explicit length matters because binary QR data may contain zero bytes. The bytes are
  // copied while the image that owns the symbol still exists.
  return code_text(QByteArray(zbar::zbar_symbol_get_data(symbol),
                              static_cast<qsizetype>(zbar::zbar_symbol_get_data_length(symbol))));
}

}  // namespace pos::car_parts
