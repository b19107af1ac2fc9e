#include "support/png_maker.h"

#include <QtEndian>
#include <algorithm>
#include <array>

namespace pos::test {
namespace {

quint32 crc32(const QByteArray& bytes) {
  static const std::array<quint32, 256> table = [] {
    std::array<quint32, 256> t{};
    for (quint32 n = 0; n < 256; ++n) {
      quint32 c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  quint32 c = 0xffffffffu;
  for (const char b : bytes) c = table[(c ^ static_cast<quint8>(b)) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

QByteArray be32(quint32 v) {
  QByteArray out(4, '\0');
  qToBigEndian(v, out.data());
  return out;
}

QByteArray chunk(const char* type, const QByteArray& data) {
  const QByteArray body = QByteArray(type, 4) + data;
  return be32(static_cast<quint32>(data.size())) + body + be32(crc32(body));
}

}  // namespace

QByteArray png_from_rows(int width, int height, int colour_type, const QByteArray& rows) {
  QByteArray header = be32(static_cast<quint32>(width)) + be32(static_cast<quint32>(height));
  header += char(8);  // bits per channel
  header += static_cast<char>(colour_type);
  header += QByteArray(3, '\0');  // deflate, adaptive filters, no interlace
  // qCompress writes a 4-byte length, then the zlib stream the IDAT chunk holds.
  const QByteArray zlib = qCompress(rows, 9).mid(4);
  QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
  png += chunk("IHDR", header);
  png += chunk("IDAT", zlib);
  png += chunk("IEND", {});
  return png;
}

QByteArray png_of_size(int width, int height, bool whole) {
  // Each row: the "none" filter byte and its black pixels.
  const int rows = whole ? height : std::min(height, 4);
  return png_from_rows(width, height, 0,
                       QByteArray(static_cast<qsizetype>(rows) * (width + 1), '\0'));
}

}  // namespace pos::test
