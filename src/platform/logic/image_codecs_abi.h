#pragma once
// The calls the picture-codec module offers, shared by the module and its loader. Each returns
// false with `error` filled when OpenCV failed; the outputs are OpenCV's own.

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#if defined(_WIN32)
#define POS_IMAGE_CODECS_EXPORT __declspec(dllexport)
#else
#define POS_IMAGE_CODECS_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
// cv::imdecode
using PosImageDecode = bool (*)(const std::vector<uchar>* bytes, int flags, cv::Mat* out,
                                std::string* error) noexcept;
// cv::imread
using PosImageRead = bool (*)(const std::string* path, int flags, cv::Mat* out,
                              std::string* error) noexcept;
// cv::imencode, its own answer in `written`
using PosImageEncode = bool (*)(const std::string* extension, const cv::Mat* image,
                                const std::vector<int>* params, std::vector<uchar>* out,
                                bool* written, std::string* error) noexcept;
}
