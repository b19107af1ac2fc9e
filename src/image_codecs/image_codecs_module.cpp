// The loadable side of platform/logic/image_codecs.h: OpenCV's own calls, their errors turned
// into a text, nothing thrown across the module's edge.

#include <exception>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "platform/logic/image_codecs_abi.h"

namespace {

// Runs the call and passes its result through. An exception becomes its text in error and a false
// result. On success error is left untouched, so callers must go by the result and not by the
// text.
template <typename Call>
bool guarded(std::string* error, Call call) noexcept {
  try {
    return call();
  } catch (const std::exception& e) {
    *error = e.what();
  } catch (...) {
    *error = "unknown error";
  }
  return false;
}

}  // namespace

extern "C" {

POS_IMAGE_CODECS_EXPORT bool pos_image_decode(const std::vector<uchar>* bytes, int flags,
                                              cv::Mat* out, std::string* error) noexcept {
  // True means only that nothing was thrown: for bytes it cannot decode, imdecode gives an empty
  // Mat, so the caller must also check out for emptiness.
  return guarded(error, [&] {
    *out = cv::imdecode(*bytes, flags);
    return true;
  });
}

POS_IMAGE_CODECS_EXPORT bool pos_image_read(const std::string* path, int flags, cv::Mat* out,
                                            std::string* error) noexcept {
  return guarded(error, [&] {
    *out = cv::imread(*path, flags);
    return true;
  });
}

// Two answers come back: the result tells whether the call ran without an exception, written
// whether imencode reported success.
POS_IMAGE_CODECS_EXPORT bool pos_image_encode(const std::string* extension, const cv::Mat* image,
                                              const std::vector<int>* params,
                                              std::vector<uchar>* out, bool* written,
                                              std::string* error) noexcept {
  return guarded(error, [&] {
    *written = cv::imencode(*extension, *image, *out, *params);
    return true;
  });
}
}
