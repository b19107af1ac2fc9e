#pragma once
// OpenCV's picture decoding and encoding (imdecode, imread, imencode) without linking them into
// the program: they are loaded from the codec module beside the program the first time a
// picture is read or written, so that starting the program never pays for them. Each throws
// std::runtime_error when OpenCV fails or the module cannot be loaded, and otherwise answers
// as OpenCV does (an empty picture for data it cannot read).

#include <opencv2/core.hpp>
#include <string>
#include <vector>

namespace pos::platform {

cv::Mat image_decode(const std::vector<uchar>& bytes, int flags);
cv::Mat image_read(const std::string& path, int flags);
bool image_encode(const std::string& extension, const cv::Mat& image, std::vector<uchar>& out,
                  const std::vector<int>& params = {});

}  // namespace pos::platform
