#pragma once
// Sizes and colours shared by the recognition steps. A colour is four channel
// values in the image's channel order (blue, green, red, unused).
#include <opencv2/core.hpp>

namespace recognition {

// The drawn photo and every grid-finding work image.
inline const cv::Size WORK_SIZE(400, 400);
// The rectified grid: nine cells of 55 pixels each way.
inline const cv::Size FINAL_SIZE(495, 495);

inline const cv::Scalar C_WHITE(255, 255, 255, 0);
inline const cv::Scalar C_BLACK(0, 0, 0, 0);

}  // namespace recognition
