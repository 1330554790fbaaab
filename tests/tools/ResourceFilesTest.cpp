// The images and sounds of the build tree's resource folder: present, readable, and of
// the sizes, formats and lengths the screens and players rely on.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <QImage>
#include <QString>
#include <string>

namespace {

const std::string kResources = VELMORA_RESOURCE_BUILD_DIR;

QImage loadImage(const char* name) {
  return QImage(QString::fromStdString(kResources + "/images/" + name));
}

TEST(ResourceImages, EveryImageLoadsAtItsSize) {
  struct Expected {
    const char* name;
    int width;
    int height;
    bool opaque;  // drawn where nothing may show through
  };
  const Expected images[] = {
      {"BlackUIButton.png", 41, 41, false},
      {"BlackUIButtonPressed.png", 41, 41, false},
      {"NavBarButtonLeft.png", 41, 30, false},
      {"NavBarButtonLeftPressed.png", 41, 30, false},
      {"GreyButtonSmall.png", 25, 25, false},
      {"BlueButtonSmall.png", 25, 25, false},
      {"GreenButton.png", 25, 37, false},
      {"RedButton.png", 11, 37, false},
      {"EasyDifficultyIcon.png", 30, 30, false},
      {"MediumDifficultyIcon.png", 30, 30, false},
      {"HardDifficultyIcon.png", 30, 30, false},
      {"ExtremeDifficultyIcon.png", 30, 30, false},
      {"PenIcon.png", 24, 24, false},
      {"PencilIcon.png", 24, 24, false},
      {"RubberIcon.png", 24, 24, false},
      {"StoredPuzzleSudokuBackground.png", 79, 79, false},
      {"StoredPuzzleSudokuBackgroundCaptured.png", 79, 79, false},
      {"CubeDefault.png", 256, 256, true},
      {"Background.png", 320, 460, true},
  };
  for (const Expected& expected : images) {
    const QImage image = loadImage(expected.name);
    ASSERT_FALSE(image.isNull()) << expected.name << " is missing or unreadable in " << kResources;
    EXPECT_EQ(image.width(), expected.width) << expected.name;
    EXPECT_EQ(image.height(), expected.height) << expected.name;
    if (expected.opaque) {
      const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
      bool allOpaque = true;
      for (int y = 0; y < argb.height() && allOpaque; ++y) {
        for (int x = 0; x < argb.width() && allOpaque; ++x) {
          allOpaque = qAlpha(argb.pixel(x, y)) == 255;
        }
      }
      EXPECT_TRUE(allOpaque) << expected.name;
    }
  }
}

// Buttons stretch their images around a cap column and row: the image must reach past
// both caps (the right cap mirrors the left one), and the stretched column must be one
// even colour with its neighbours through the body, or stretching smears a shape into
// the button.
TEST(ResourceImages, StretchableButtonImagesStretchCleanly) {
  struct Caps {
    const char* name;
    int leftCap;
    int topCap;
  };
  const Caps buttons[] = {
      {"BlackUIButton.png", 20, 20},    {"BlackUIButtonPressed.png", 20, 20},
      {"NavBarButtonLeft.png", 20, 20}, {"NavBarButtonLeftPressed.png", 20, 20},
      {"GreyButtonSmall.png", 12, 12},  {"BlueButtonSmall.png", 12, 12},
      {"GreenButton.png", 12, 0},       {"RedButton.png", 5, 0},
  };
  for (const Caps& caps : buttons) {
    const QImage image = loadImage(caps.name).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull()) << caps.name;
    EXPECT_GE(image.width(), 2 * caps.leftCap + 1) << caps.name;
    EXPECT_GT(image.height(), caps.topCap) << caps.name;
    // The stretched column matches its neighbours on either side through the body.
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
      const QRgb centre = image.pixel(caps.leftCap, y);
      EXPECT_EQ(centre, image.pixel(caps.leftCap + 1, y)) << caps.name << " row " << y;
      EXPECT_EQ(centre, image.pixel(caps.leftCap - 1, y)) << caps.name << " row " << y;
    }
  }
}

TEST(ResourceSounds, EverySoundDecodesWithTheFormatAndLengthItsNameSays) {
  struct Expected {
    const char* name;
    int majorFormat;
    int subtype;
    double seconds;
    double tolerance;
  };
  const Expected sounds[] = {
      {"sound55.caf", SF_FORMAT_CAF, SF_FORMAT_PCM_16, 0.05, 0.04},
      {"sound56.caf", SF_FORMAT_CAF, SF_FORMAT_PCM_16, 0.08, 0.05},
      {"daydreaming7s.mp3", SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III, 7.0, 0.5},
      {"fresh-sparks4s.mp3", SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III, 4.0, 0.5},
      {"solution11s.mp3", SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III, 11.0, 0.5},
  };
  for (const Expected& expected : sounds) {
    const std::string path = kResources + "/sounds/" + expected.name;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, expected.majorFormat) << expected.name;
    EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, expected.subtype) << expected.name;

    // Decode it all: the length that plays, and that it is neither silent nor clipping.
    std::vector<float> block(4096 * static_cast<size_t>(info.channels));
    sf_count_t frames = 0;
    float peak = 0.0f;
    sf_count_t read = 0;
    while ((read = sf_readf_float(file, block.data(), 4096)) > 0) {
      frames += read;
      for (sf_count_t i = 0; i < read * info.channels; ++i) {
        peak = std::max(peak, std::abs(block[i]));
      }
    }
    sf_close(file);
    EXPECT_NEAR(static_cast<double>(frames) / info.samplerate, expected.seconds, expected.tolerance)
        << expected.name;
    EXPECT_GT(peak, 0.2f) << expected.name;
    EXPECT_LT(peak, 0.99f) << expected.name;
  }
}

}  // namespace
