#include "platform/logic/image_codecs.h"

#include <stdexcept>

#include "platform/logic/image_codecs_abi.h"
#include "platform/logic/loadable_module.h"

namespace pos::platform {

namespace {

struct Codecs {
  PosImageDecode decode = nullptr;
  PosImageRead read = nullptr;
  PosImageEncode encode = nullptr;
  std::string failure;  // why the module is not there, when it is not
};

Codecs load() {
  Codecs codecs;
  const LoadedModule module =
      load_module(QStringLiteral("pos_image_codecs"),
                  {"pos_image_decode", "pos_image_read", "pos_image_encode"});
  if (!module.loaded()) {
    codecs.failure = "the picture codecs could not be loaded: " + module.failure.toStdString();
    return codecs;
  }
  codecs.decode = reinterpret_cast<PosImageDecode>(module.symbols[0]);
  codecs.read = reinterpret_cast<PosImageRead>(module.symbols[1]);
  codecs.encode = reinterpret_cast<PosImageEncode>(module.symbols[2]);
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
