#include "platform/logic/image_codecs.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>
#include <stdexcept>

#include "platform/logic/image_codecs_abi.h"

namespace pos::platform {

namespace {

struct Codecs {
  PosImageDecode decode = nullptr;
  PosImageRead read = nullptr;
  PosImageEncode encode = nullptr;
  std::string failure;          // why the module is not there, when it is not
  QLibrary* library = nullptr;  // kept for the whole run
};

// Beside the program first; a test or benchmark runs from its own folder and finds the module
// in the build's program folder.
QStringList module_folders() {
  QStringList out;
  if (QCoreApplication::instance()) out << QCoreApplication::applicationDirPath();
#ifdef POS_IMAGE_CODECS_DIR
  out << QStringLiteral(POS_IMAGE_CODECS_DIR);
#endif
  return out;
}

Codecs load() {
  Codecs codecs;
  QStringList errors;
  for (const QString& folder : module_folders()) {
    // Never unloaded: pictures decoded by it may still be alive at exit.
    auto* library = new QLibrary(QDir(folder).filePath(QStringLiteral("pos_image_codecs")));
    library->setLoadHints(QLibrary::PreventUnloadHint);
    if (!library->load()) {
      errors << library->errorString();
      delete library;
      continue;
    }
    codecs.decode = reinterpret_cast<PosImageDecode>(library->resolve("pos_image_decode"));
    codecs.read = reinterpret_cast<PosImageRead>(library->resolve("pos_image_read"));
    codecs.encode = reinterpret_cast<PosImageEncode>(library->resolve("pos_image_encode"));
    if (codecs.decode && codecs.read && codecs.encode) {
      codecs.library = library;
      return codecs;
    }
    errors << library->errorString();
    delete library;
    codecs = {};
  }
  codecs.failure = "the picture codecs could not be loaded: " + errors.join("; ").toStdString();
  return codecs;
}

const Codecs& codecs() {
  static const Codecs loaded = load();
  if (!loaded.failure.empty()) throw std::runtime_error(loaded.failure);
  return loaded;
}

}  // namespace

cv::Mat image_decode(const std::vector<uchar>& bytes, int flags) {
  cv::Mat out;
  std::string error;
  if (!codecs().decode(&bytes, flags, &out, &error)) throw std::runtime_error(error);
  return out;
}

cv::Mat image_read(const std::string& path, int flags) {
  cv::Mat out;
  std::string error;
  if (!codecs().read(&path, flags, &out, &error)) throw std::runtime_error(error);
  return out;
}

bool image_encode(const std::string& extension, const cv::Mat& image, std::vector<uchar>& out,
                  const std::vector<int>& params) {
  bool written = false;
  std::string error;
  if (!codecs().encode(&extension, &image, &params, &out, &written, &error)) {
    throw std::runtime_error(error);
  }
  return written;
}

}  // namespace pos::platform
