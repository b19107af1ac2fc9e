#include "ui/logic/stored_images.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <iostream>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <stdexcept>
#include <vector>

#include "platform/logic/image_codecs.h"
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

cv::Mat decode(const QString& source_path) {
  if (QFileInfo(source_path).isDir()) {
    throw std::runtime_error("Is a directory: '" + source_path.toStdString() + "'");
  }
  // Read through Qt, so paths in any script open on every system.
  QFile file(source_path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error(file.errorString().toStdString() + ": '" + source_path.toStdString() +
                             "'");
  }
  const QByteArray bytes = file.readAll();
  const std::vector<uchar> buffer(bytes.begin(), bytes.end());
  cv::Mat image = buffer.empty() ? cv::Mat() : platform::image_decode(buffer, cv::IMREAD_UNCHANGED);
  if (image.empty()) {
    throw std::runtime_error("cannot identify image file '" + source_path.toStdString() + "'");
  }
  return image;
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

// Three 8-bit channels (OpenCV order, BGR); whatever is transparent becomes white.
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

void write_file(const QString& path, const std::vector<uchar>& bytes) {
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly) ||
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size()) ||
      !out.commit()) {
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
    cv::Mat image = to_opaque_bgr(to_8_bit(decode(source_path)));
    if (image.cols != size.width() || image.rows != size.height())
      image = platform::resize_lanczos(image, size.width(), size.height());
    std::vector<uchar> jpeg;
    if (!platform::image_encode(".jpg", image, jpeg, {cv::IMWRITE_JPEG_QUALITY, kJpegQuality})) {
      throw std::runtime_error("the picture could not be encoded as JPEG");
    }
    write_file(destination, jpeg);
    return destination;
  } catch (const std::exception& e) {  // OpenCV's errors are std::exceptions too
    std::cerr << "Error saving image: " << e.what() << std::endl;
  }
  return source_path;
}

}  // namespace pos
