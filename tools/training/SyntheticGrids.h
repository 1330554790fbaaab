#pragma once
// Synthetic puzzle grids: printed digits in many fonts, grid lines, shading and
// the disturbances of a photo, rectified to 495x495 like the grid finder's output.
#include <QRawFont>
#include <array>
#include <cstdint>
#include <opencv2/core.hpp>
#include <optional>
#include <string>
#include <vector>

namespace training {

struct DigitFont {
  std::string path;
  std::string family;
  QRawFont font;  // loaded at a reference size; glyph outlines are scaled
};

// One font file; nothing when it cannot be loaded or lacks a digit 1..9.
std::optional<DigitFont> loadDigitFont(const std::string& path);

// The upright text faces of the trainer's font packages, sorted by path.
// Needs a QGuiApplication.
std::vector<DigitFont> loadDigitFonts();

struct SyntheticGrid {
  cv::Mat rectified;             // 495x495, one channel
  std::array<int, 81> digits{};  // 0 for an empty cell
};

// Grid number `index` of the stream `seed`, drawn in one of `fonts`.
SyntheticGrid makeSyntheticGrid(const std::vector<const DigitFont*>& fonts, std::uint64_t seed,
                                std::uint64_t index);

}  // namespace training
