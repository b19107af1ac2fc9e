/*
 * Reads picture files within a budget of bytes and pixels, judging the size from the header before
 * any pixel is decoded. load_picture chains the steps: read_picture_file bounds the read,
 * check_picture_bytes weighs file size and dimensions, and decode_picture checks again, since it
 * can also be given bytes from elsewhere. Exceeding the budget throws PictureTooLarge with a
 * translated text; other failures throw a plain runtime_error, except that decode_picture returns
 * a null image when decoding itself fails.
 */
#include "platform/logic/picture_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "core/translator.h"

namespace pos::platform {

namespace {

// Little-endian number of up to 4 bytes, built from the last byte down: 1f 03 00 gives 0x031f =
// 799. The caller must have checked that the bytes exist.
quint32 le(const QByteArray& b, int at, int bytes) {
  quint32 v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<quint8>(b[at + i]);
  return v;
}

// Big-endian counterpart for PNG, whose numbers start with the highest byte.
quint32 be32(const QByteArray& b, int at) {
  quint32 v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<quint8>(b[at + i]);
  return v;
}

// WebP keeps its canvas size in the first chunk; Qt reads it only with an extra plug-in.
std::optional<QSize> webp_size(const QByteArray& head) {
  // 30 bytes cover the furthest read below, two or three bytes ending at offset 29.
  if (head.size() < 30 || !head.startsWith("RIFF") || head.mid(8, 4) != "WEBP") {
    return std::nullopt;
  }
  const QByteArray chunk = head.mid(12, 4);
  if (chunk == "VP8X") {
    // The extended header stores width and height less one in 24 bits each, so a stored 799 means
    // 800.
    return QSize(static_cast<int>(le(head, 24, 3)) + 1, static_cast<int>(le(head, 27, 3)) + 1);
  }
  if (chunk == "VP8L" && static_cast<quint8>(head[20]) == 0x2f) {
    // Lossless: after the signature byte come 14 bits of width less one, then 14 bits of height
    // less one, packed across byte borders; hence one 32-bit read and shifts.
    const quint32 bits = le(head, 21, 4);
    return QSize(static_cast<int>(bits & 0x3fff) + 1, static_cast<int>((bits >> 14) & 0x3fff) + 1);
  }
  if (chunk == "VP8 ") {
    // Lossy: the sizes are stored as they are in the low 14 bits. The top two bits are a scaling
    // hint and must be masked off.
    return QSize(static_cast<int>(le(head, 26, 2) & 0x3fff),
                 static_cast<int>(le(head, 28, 2) & 0x3fff));
  }
  return std::nullopt;
}

// The PNG header chunk comes first; Qt's reader wants more of the file before it tells.
std::optional<QSize> png_size(const QByteArray& head) {
  if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR") {
    return std::nullopt;
  }
  const quint32 w = be32(head, 16);
  const quint32 h = be32(head, 20);
  // Sizes above 0x7fffffff would not fit the int that QSize holds. A refused header is then left
  // to Qt's reader.
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
  return QSize(static_cast<int>(w), static_cast<int>(h));
}

constexpr qint64 kMegabyte = 1024 * 1024;

// Rounds up, so that a file one byte over a 5 MB budget is reported as 6 MB and not as 5.
QString megabytes(qint64 bytes) { return QString::number((bytes + kMegabyte - 1) / kMegabyte); }

}  // namespace

PictureTooLarge::PictureTooLarge(const QString& text)
    : std::runtime_error(text.toStdString()), text_(text) {}

// The two hand-written parsers go first and need only the leading bytes; other formats are left to
// Qt's reader, which is asked for the size without decoding the picture. An unknown or empty size
// gives nullopt.
std::optional<QSize> picture_header_size(const QByteArray& bytes) {
  if (const auto webp = webp_size(bytes)) return webp;
  if (const auto png = png_size(bytes)) return png;
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return std::nullopt;
  return size;
}

QSize check_picture_bytes(const QByteArray& bytes, const PictureBudget& budget) {
  if (bytes.size() > budget.max_file_bytes) {
    throw PictureTooLarge(_(QStringLiteral("picture_file_too_large"),
                            {megabytes(bytes.size()), megabytes(budget.max_file_bytes)}));
  }
  const std::optional<QSize> size = picture_header_size(bytes);
  if (!size) throw std::runtime_error("cannot identify the picture's size");
  // Multiplied in 64 bits: 50000 x 50000 is 2.5 billion, more than an int holds.
  if (static_cast<qint64>(size->width()) * size->height() > budget.max_pixels) {
    throw PictureTooLarge(_(QStringLiteral("picture_too_large"),
                            {size->width(), size->height(), budget.max_pixels / 1'000'000}));
  }
  return *size;
}

QByteArray read_picture_file(const QString& path, const PictureBudget& budget) {
  const QFileInfo info(path);
  // A device or a pipe never ends; a folder holds no picture.
  if (!info.isFile()) {
    throw std::runtime_error("not a picture file: '" + path.toStdString() + "'");
  }
  // Checked before opening, so an oversized file is refused without reading it.
  if (info.size() > budget.max_file_bytes) {
    throw PictureTooLarge(_(QStringLiteral("picture_file_too_large"),
                            {megabytes(info.size()), megabytes(budget.max_file_bytes)}));
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error(file.errorString().toStdString() + ": '" + path.toStdString() + "'");
  }
  // One byte more than the budget tells a file that grew since it was looked at.
  const QByteArray bytes = file.read(budget.max_file_bytes + 1);
  check_picture_bytes(bytes, budget);
  return bytes;
}

// The decoder's memory limit allows 8 bytes per budgeted pixel, in whole megabytes plus one:
// 40,000,000 pixels give 305 + 1 = 306. The extra one also keeps a small budget from yielding 0,
// which Qt takes as no limit.
QImage decode_picture(const QByteArray& bytes, const PictureBudget& budget,
                      const PictureOptions& options) {
  check_picture_bytes(bytes, budget);
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  if (!buffer.open(QIODevice::ReadOnly)) return QImage();
  QImageReader reader(&buffer);
  reader.setAutoTransform(options.apply_orientation);
  // Set before decoding, so the caller learns the format even when the read then fails.
  if (options.format) *options.format = reader.format();
  // The header was checked; the limit also holds a decoder that finds a larger frame inside.
  reader.setAllocationLimit(static_cast<int>(budget.max_pixels * 8 / kMegabyte) + 1);
  return reader.read();
}

QImage load_picture(const QString& path, const PictureBudget& budget,
                    const PictureOptions& options) {
  const QImage image = decode_picture(read_picture_file(path, budget), budget, options);
  // decode_picture reports a failed decode as a null image; here it becomes an exception that
  // names the path.
  if (image.isNull()) {
    throw std::runtime_error("cannot identify image file '" + path.toStdString() + "'");
  }
  return image;
}

}  // namespace pos::platform
