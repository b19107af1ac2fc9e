#include "platform/logic/image_codecs.h"

#include <QFile>
#include <stdexcept>
#include <string>

#include "platform/logic/image_codecs_abi.h"
#include "platform/logic/loadable_module.h"

namespace pos::platform {

namespace {

struct Codecs {
  PosImageDecode decode = nullptr;
  PosImageRead read = nullptr;
  PosImageEncode encode = nullptr;
  PosImageResize resize = nullptr;
  PosImageGrey grey = nullptr;
  PosImageFilter3x3 filter = nullptr;
  std::string failure;  // why the module is not there, when it is not
};

Codecs load() {
  Codecs codecs;
  const LoadedModule module =
      load_module(QStringLiteral("pos_image_codecs"),
                  {"pos_image_decode", "pos_image_read", "pos_image_encode", "pos_image_resize",
                   "pos_image_grey", "pos_image_filter_3x3"});
  if (!module.loaded()) {
    codecs.failure = "the picture codecs could not be loaded: " + module.failure.toStdString();
    return codecs;
  }
  codecs.decode = reinterpret_cast<PosImageDecode>(module.symbols[0]);
  codecs.read = reinterpret_cast<PosImageRead>(module.symbols[1]);
  codecs.encode = reinterpret_cast<PosImageEncode>(module.symbols[2]);
  codecs.resize = reinterpret_cast<PosImageResize>(module.symbols[3]);
  codecs.grey = reinterpret_cast<PosImageGrey>(module.symbols[4]);
  codecs.filter = reinterpret_cast<PosImageFilter3x3>(module.symbols[5]);
  return codecs;
}

const Codecs& codecs() {
  static const Codecs loaded = load();
  if (!loaded.failure.empty()) throw std::runtime_error(loaded.failure);
  return loaded;
}

void require(bool ok, const std::string& error) {
  if (!ok) throw std::runtime_error(error);
}

}  // namespace

QImage image_decode(const QByteArray& bytes) {
  QImage out;
  std::string error;
  require(codecs().decode(&bytes, &out, &error), error);
  return out;
}

QImage image_read(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  QImage out;
  std::string error;
  require(codecs().read(&native, &out, &error), error);
  return out;
}

QByteArray image_encode_jpeg(const QImage& rgb, int quality) {
  const QImage in = rgb.convertToFormat(QImage::Format_RGB888);
  QByteArray out;
  bool written = false;
  std::string error;
  require(codecs().encode(&in, quality, &out, &written, &error), error);
  return written ? out : QByteArray();
}

QImage image_resize(const QImage& image, int width, int height) {
  QImage out;
  std::string error;
  require(codecs().resize(&image, width, height, &out, &error), error);
  return out;
}

QImage image_grey(const QImage& rgb) {
  const QImage in = rgb.convertToFormat(QImage::Format_RGB888);
  QImage out;
  std::string error;
  require(codecs().grey(&in, &out, &error), error);
  return out;
}

QImage image_filter_3x3(const QImage& grey, const float (&kernel)[9]) {
  const QImage in = grey.convertToFormat(QImage::Format_Grayscale8);
  QImage out;
  std::string error;
  require(codecs().filter(&in, kernel, &out, &error), error);
  return out;
}

}  // namespace pos::platform
