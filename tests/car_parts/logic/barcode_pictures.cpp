/*
 * Draws test barcodes into RGB images. The two linear kinds first become a string of bar and space
 * widths, which linear_picture paints: EAN-13 gets there through a string of 0/1 modules that
 * widths_of_modules turns into runs, while Code 128 looks its widths up directly. QR symbols come
 * from libqrencode as a grid and are painted cell by cell. Each picture brings its own white
 * margin, so frame_with can lay it on the grey of blank_frame.
 */
#include "barcode_pictures.h"

#include <qrencode.h>

#include <QPainter>
#include <algorithm>
#include <memory>
#include <vector>

namespace pos::test {

namespace {

constexpr int kModule = 3;
constexpr int kBarHeight = 120;

// Bars and spaces from their widths in modules, bar first, with ten modules of quiet zone.
QImage linear_picture(const QString& widths, QColor ink) {
  // Ten blank modules on each side. An EAN-13 code adds 95 modules, so its picture is (20 + 95) *
  // 3 = 345 pixels wide.
  int modules = 20;
  for (const QChar c : widths) modules += c.digitValue();
  QImage picture(modules * kModule, kBarHeight + 20, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  int x = 10;
  bool bar = true;
  for (const QChar c : widths) {
    const int w = c.digitValue();
    if (bar) painter.fillRect(x * kModule, 10, w * kModule, kBarHeight, ink);
    x += w;
    bar = !bar;
  }
  return picture;
}

// A run of 0/1 modules as bar and space widths, starting with a bar.
QString widths_of_modules(const QString& modules) {
  QString widths;
  int run = 0;
  // Counting from '1' makes the first width a bar's, as linear_picture expects; "101" gives "111".
  // Each run must stay below ten modules, because the widths are read back one character at a
  // time.
  QChar current = QLatin1Char('1');
  for (const QChar m : modules) {
    if (m == current) {
      ++run;
      continue;
    }
    widths += QString::number(run);
    current = m;
    run = 1;
  }
  widths += QString::number(run);
  return widths;
}

}  // namespace

QString ean13_with_check(const QString& twelve_digits) {
  int sum = 0;
  // Weights 1 and 3 alternate from the left. For 613000123456 the sum is 57, so the check digit is
  // (10 - 7) % 10 = 3; the outer % 10 turns a 10 into 0 when the sum ends in 0.
  for (int i = 0; i < 12; ++i) sum += twelve_digits[i].digitValue() * (i % 2 == 0 ? 1 : 3);
  return twelve_digits + QString::number((10 - sum % 10) % 10);
}

QImage ean13_picture(const QString& twelve_digits, QColor ink) {
  static const char* const left_odd[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                         "0110001", "0101111", "0111011", "0110111", "0001011"};
  // The first digit has no bars of its own: it picks which pattern set each of the next six digits
  // uses. A leading 6 gives LGGGLL.
  static const char* const parity[] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                       "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
  const QString digits = ean13_with_check(twelve_digits);
  const auto right = [](int d) {
    QString code = QString::fromLatin1(left_odd[d]);
    // A right-hand pattern is the left odd one with each module flipped: 0 goes from 0001101 to
    // 1110010.
    for (QChar& c : code) c = c == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    return code;
  };
  QString modules = QStringLiteral("101");
  const QString first = QString::fromLatin1(parity[digits[0].digitValue()]);
  for (int i = 1; i <= 6; ++i) {
    const int d = digits[i].digitValue();
    if (first[i - 1] == QLatin1Char('L')) {
      modules += QString::fromLatin1(left_odd[d]);
    } else {
      QString even = right(d);
      // The G pattern is the right-hand one read backwards, so 0 becomes 0100111 and no third
      // table is needed.
      std::reverse(even.begin(), even.end());
      modules += even;
    }
  }
  modules += QStringLiteral("01010");
  for (int i = 7; i <= 12; ++i) modules += right(digits[i].digitValue());
  modules += QStringLiteral("101");
  return linear_picture(widths_of_modules(modules), ink);
}

QImage code128_picture(const QByteArray& text) {
  static const char* const patterns[] = {
      "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
      "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
      "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
      "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
      "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
      "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
      "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
      "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
      "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
      "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
      "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
      "113141", "114131", "311141", "411131", "211412", "211214", "211232"};
  constexpr int kStartB = 104;
  QString widths = QString::fromLatin1(patterns[kStartB]);
  int sum = kStartB;
  for (int i = 0; i < text.size(); ++i) {
    // Printable ASCII, 32 to 126, maps to 0 to 94 ('A' is 33). The index is not checked, so
    // callers must pass nothing else.
    const int value = static_cast<unsigned char>(text[i]) - 32;
    widths += QString::fromLatin1(patterns[value]);
    // Characters are weighted by their position from 1 and the start symbol counts once. For "A-1"
    // the sum is 104 + 33 + 2 * 13 + 3 * 17 = 214, and 214 % 103 picks pattern 8.
    sum += (i + 1) * value;
  }
  widths += QString::fromLatin1(patterns[sum % 103]);
  // The stop symbol has seven widths where the others have six, so the code ends on a bar.
  widths += QStringLiteral("2331112");
  return linear_picture(widths, Qt::black);
}

QImage qr_picture(const QByteArray& bytes) {
  // The length goes along with the pointer, so a zero byte does not cut the data short. The
  // deleter frees the symbol on each way out.
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeData(static_cast<int>(bytes.size()),
                        reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M),
      &QRcode_free);
  if (!code) return QImage();
  const int scale = 4;
  // Four blank modules on each side: a symbol 21 modules wide gives (21 + 8) * 4 = 116 pixels.
  const int side = (code->width + 8) * scale;
  QImage picture(side, side, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  // The library keeps one byte per module, row after row. The lowest bit says dark; the higher
  // bits describe the module's role and have to be masked off.
  for (int y = 0; y < code->width; ++y)
    for (int x = 0; x < code->width; ++x)
      if (code->data[y * code->width + x] & 1)
        painter.fillRect((x + 4) * scale, (y + 4) * scale, scale, scale, Qt::black);
  return picture;
}

QImage frame_with(const QImage& code, QSize size) {
  QImage frame = blank_frame(size);
  QPainter painter(&frame);
  painter.drawImage((size.width() - code.width()) / 2, (size.height() - code.height()) / 2, code);
  return frame;
}

QImage blank_frame(QSize size) {
  QImage frame(size, QImage::Format_RGB32);
  frame.fill(QColor(200, 200, 190));
  return frame;
}

}  // namespace pos::test
