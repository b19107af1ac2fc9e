#include "ui/logic/stored_images.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>
#include <iostream>
#include <stdexcept>

#include "platform/logic/image_codecs.h"
#include "platform/logic/picture_file.h"
#include "platform/logic/print_image.h"

namespace pos {
namespace {

constexpr int kJpegQuality = 85;

const QRegularExpression& stored_name_pattern() {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]+_[0-9a-f]{10}\\.jpg$"));
  return re;
}

void require_safe_prefix(const QString& prefix) {
  // The prefix becomes part of a file name inside the images folder and must stay there.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]+$"));
  if (!re.match(prefix).hasMatch()) {
    throw std::invalid_argument("unsupported image prefix: " + prefix.toStdString());
  }
}

// Opaque RGB888, whatever the file's depth and channels, read within the picture budget.
QImage decode(const QString& source_path) {
  if (QFileInfo(source_path).isDir()) {
    throw std::runtime_error("Is a directory: '" + source_path.toStdString() + "'");
  }
  // Read through Qt, so paths in any script open on every system.
  const QByteArray bytes = platform::read_picture_file(source_path, platform::kPictureBudget);
  const QImage image = platform::image_decode(bytes);
  if (image.isNull()) {
    throw std::runtime_error("cannot identify image file '" + source_path.toStdString() + "'");
  }
  return image;
}

void write_file(const QString& path, const QByteArray& bytes) {
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    throw std::runtime_error(out.errorString().toStdString() + ": '" + path.toStdString() + "'");
  }
}

}  // namespace

QString stored_image_name(const QString& source_path, const QString& prefix) {
  const QByteArray digest =
      QCryptographicHash::hash(source_path.toUtf8(), QCryptographicHash::Md5).toHex().left(10);
  return prefix + QLatin1Char('_') + QString::fromLatin1(digest) + QStringLiteral(".jpg");
}

QString stored_image_path(const QString& source_path, const QString& prefix) {
  return QDir::toNativeSeparators(QString::fromLatin1(kImagesFolder) + QLatin1Char('/') +
                                  stored_image_name(source_path, prefix));
}

bool is_stored_image(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || !stored_name_pattern().match(info.fileName()).hasMatch()) return false;
  const QDir folder(QString::fromLatin1(kImagesFolder));
  return folder.exists() && info.absoluteDir().canonicalPath() == folder.canonicalPath();
}

QString save_and_resize_image(const QString& source_path, const QString& prefix, const QSize& size,
                              const QString& name_key) {
  if (source_path.isEmpty() || !QFileInfo::exists(source_path)) return QString();
  // A device or a pipe is never read: it is no picture, and its name is not kept either.
  if (const QFileInfo info(source_path); !info.isFile() && !info.isDir()) {
    std::cerr << "Error saving image: not a picture file: '" << source_path.toStdString() << "'"
              << std::endl;
    return QString();
  }
  try {
    // Storing a stored picture again would only lose quality and leave another file behind.
    if (is_stored_image(source_path)) return source_path;
    require_safe_prefix(prefix);
    if (size.width() <= 0 || size.height() <= 0) {
      throw std::invalid_argument("image size must be positive");
    }
    const QString folder = QString::fromLatin1(kImagesFolder);
    if (!QDir().mkpath(folder)) {
      throw std::runtime_error("could not create the folder '" + folder.toStdString() + "'");
    }
    const QString destination =
        stored_image_path(name_key.isEmpty() ? source_path : name_key, prefix);

    // Flattened before resampling, so transparent pixels cannot bleed dark edges.
    QImage image = decode(source_path);
    if (image.size() != size) image = platform::resize_lanczos(image, size.width(), size.height());
    const QByteArray jpeg = platform::image_encode_jpeg(image, kJpegQuality);
    if (jpeg.isEmpty()) throw std::runtime_error("the picture could not be encoded as JPEG");
    write_file(destination, jpeg);
    return destination;
  } catch (const platform::PictureTooLarge& e) {
    // Nothing may be stored for it, not even its path.
    std::cerr << "Error saving image: " << e.what() << std::endl;
    throw;
  } catch (const std::exception& e) {
    std::cerr << "Error saving image: " << e.what() << std::endl;
  }
  return source_path;
}

}  // namespace pos
