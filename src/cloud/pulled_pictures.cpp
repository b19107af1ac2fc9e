/*
 * Turns Base64 picture text into a JPEG in the assets folder. picture_text_bytes yields the bytes
 * and picture_file_name a file name, and store_pulled_picture takes both, then decodes, flattens,
 * shrinks, encodes and writes. Failures are thrown, and the file is replaced only at the last
 * step.
 */
#include "cloud/pulled_pictures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/db.h"
#include "platform/logic/image_codecs.h"
#include "platform/logic/picture_file.h"

namespace pos::cloud {

namespace {

constexpr const char* kFolder = "assets";

bool base64_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/' || c == '=';
}

QImage flattened(const QImage& image) {
  if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB888);
  QImage out(image.size(), QImage::Format_RGB888);
  if (out.isNull()) throw std::bad_alloc();
  // A new QImage holds undefined pixels, which would show through the transparent parts.
  out.fill(Qt::white);
  QPainter painter(&out);
  painter.drawImage(0, 0, image);
  painter.end();
  return out;
}

QSize fitted(const QSize& size, const QSize& box) {
  // A box with a side of zero or less sets no limit.
  if (box.isEmpty() || (size.width() <= box.width() && size.height() <= box.height())) return size;
  // The tighter side decides: 1600x900 in 400x400 scales by 0.25 to 400x225. A 2000x2 picture
  // would round to a height of 0, so each side is kept at 1 or more.
  const double scale =
      std::min(double(box.width()) / size.width(), double(box.height()) / size.height());
  return QSize(std::max(1, int(std::lround(size.width() * scale))),
               std::max(1, int(std::lround(size.height() * scale))));
}

}  // namespace

QByteArray picture_text_bytes(const QString& text) {
  if (text.size() > platform::kPictureCap) throw std::runtime_error("the picture is over 10 MB");
  QStringView data(text);
  // From "data:image/png;base64,QUJD,x" this leaves "QUJD".
  if (const qsizetype comma = data.indexOf(QLatin1Char(',')); comma >= 0) {
    data = data.mid(comma + 1);
    if (const qsizetype next = data.indexOf(QLatin1Char(',')); next >= 0) data = data.left(next);
  }
  QByteArray clean;
  clean.reserve(data.size());
  for (const QChar c : data) {
    // The range is tested before narrowing to char: U+0141 would otherwise become 0x41 and pass as
    // 'A'.
    if (c.unicode() < 128 && base64_char(char(c.unicode()))) clean.append(char(c.unicode()));
  }
  // Qt would accept a text cut short of its padding; the service always pads.
  auto decoded = QByteArray::fromBase64Encoding(clean, QByteArray::AbortOnBase64DecodingErrors);
  // "QUI" is refused for its length of 3, though its characters are valid. An empty text passes
  // the length test and is caught by the last one.
  if (clean.size() % 4 != 0 || !decoded || decoded.decoded.isEmpty())
    throw std::runtime_error("the picture is not Base64 text");
  return std::move(decoded.decoded);
}

QString picture_file_name(const QString& prefix, const QString& key) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
  if (plain.match(key).hasMatch()) return prefix + key + QStringLiteral(".jpg");
  // The same key gives the same name each time, so a later picture for it replaces the earlier
  // file. The prefix is not checked here, but store_pulled_picture refuses a name with characters
  // outside its set.
  const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
  return prefix + QString::fromLatin1(digest.toHex().left(16)) + QStringLiteral(".jpg");
}

QString store_pulled_picture(const QByteArray& bytes, const QString& file_name,
                             const PictureForm& form) {
  // The first character may not be a dot, so ".." is refused, and the set holds no slash.
  static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
  if (!safe.match(file_name).hasMatch())
    throw std::invalid_argument("not a picture file name: " + file_name.toStdString());
  const QImage decoded = platform::decode_picture(bytes, platform::kPictureBudget);
  if (decoded.isNull()) throw std::runtime_error("cannot identify the picture");
  QImage image = flattened(decoded);
  // A picture that already fits keeps its size and is not resampled.
  if (const QSize size = fitted(image.size(), form.fit_within); size != image.size())
    image = platform::image_resize(image, size.width(), size.height());
  const QByteArray jpeg = platform::image_encode_jpeg(image, form.quality);
  if (jpeg.isEmpty()) throw std::runtime_error("the picture could not be encoded as JPEG");

  const QDir base(get_app_base_dir());
  if (!base.mkpath(QString::fromLatin1(kFolder)))
    throw std::runtime_error("could not create the folder 'assets'");
  const QString relative = QString::fromLatin1(kFolder) + QLatin1Char('/') + file_name;
  // Replaced whole, never written through: a half-written picture is never left in use.
  QSaveFile out(base.filePath(relative));
  // The tests run in order, so a failed open or short write never reaches commit, and the file
  // already under that name stays as it was.
  if (!out.open(QIODevice::WriteOnly) || out.write(jpeg) != jpeg.size() || !out.commit())
    throw std::runtime_error(out.errorString().toStdString());
  // On Windows "assets/a.jpg" is returned with a backslash.
  return QDir::toNativeSeparators(relative);
}

}  // namespace pos::cloud
