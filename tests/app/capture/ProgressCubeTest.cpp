// The progress cube rendered headless: which face is in front after the
// quarter turns, drawn upright and unmirrored, and the capture screen's face
// cycle and textures.
#include <QApplication>
#include <functional>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "CaptureFixture.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Color.h"

namespace {

struct Rgb {
  int r, g, b;
};

// A face image of four coloured quadrants, top left first (clockwise), so
// that a turned or mirrored face shows.
platform::Image quadrantFace(Rgb topLeft, Rgb topRight, Rgb bottomRight, Rgb bottomLeft) {
  cv::Mat rgb(64, 64, CV_8UC3);
  auto fill = [&rgb](int x, int y, Rgb c) {
    rgb(cv::Rect(x, y, 32, 32)).setTo(cv::Scalar(c.r, c.g, c.b));
  };
  fill(0, 0, topLeft);
  fill(32, 0, topRight);
  fill(32, 32, bottomRight);
  fill(0, 32, bottomLeft);
  return platform::Image::fromPixels(64, 64, platform::PixelLayout::Rgb, rgb.data, rgb.step);
}

constexpr Rgb kRed{230, 30, 30}, kGreen{30, 200, 30}, kBlue{30, 30, 230}, kYellow{230, 220, 30},
    kWhite{240, 240, 240}, kBlack{10, 10, 10}, kCyan{30, 210, 220}, kMagenta{210, 30, 210};

struct FaceColours {
  int face;
  Rgb topLeft, topRight, bottomRight, bottomLeft;
};
const FaceColours kFaces[] = {
    {0, kRed, kGreen, kBlue, kYellow},
    {5, kWhite, kBlack, kRed, kCyan},
    {2, kMagenta, kYellow, kGreen, kWhite},
    {4, kCyan, kBlue, kBlack, kMagenta},
};

class ProgressCubeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<platform::testing::AppHarness>();
    cube = new EAGLView();
    if (!cube->hasUsableContext()) GTEST_SKIP() << "no OpenGL ES 1.1 through EGL on this machine";
    window = std::make_unique<platform::View>(platform::Rect(0, 0, 200, 200));
    window->addSubview(cube);
    cube->setFrame(platform::Rect(0, 0, 200, 200));
    window->show();
    harness->processEvents();
    for (const FaceColours& f : kFaces) {
      cube->loadTextureFromCGImage(quadrantFace(f.topLeft, f.topRight, f.bottomRight, f.bottomLeft),
                                   cube->getTextureLocationArray()[f.face]);
    }
  }
  void TearDown() override {
    window.reset();
    harness.reset();
  }

  Rgb pixel(int x, int y) const {
    const auto frame = cube->layer()->presentedFrame();
    const uint8_t* p = &frame->rgba[(static_cast<size_t>(y) * frame->width + x) * 4];
    return {p[0], p[1], p[2]};
  }

  // The face in front, told by its four quadrants around the view's centre.
  void expectFront(int face) {
    const auto frame = cube->layer()->presentedFrame();
    ASSERT_NE(frame, nullptr);
    const int cx = frame->width / 2, cy = frame->height / 2, d = frame->width / 10;
    for (const FaceColours& f : kFaces) {
      if (f.face != face) continue;
      const std::pair<std::pair<int, int>, Rgb> samples[] = {{{cx - d, cy - d}, f.topLeft},
                                                             {{cx + d, cy - d}, f.topRight},
                                                             {{cx + d, cy + d}, f.bottomRight},
                                                             {{cx - d, cy + d}, f.bottomLeft}};
      for (const auto& [at, colour] : samples) {
        const Rgb got = pixel(at.first, at.second);
        EXPECT_NEAR(got.r, colour.r, 12)
            << "face " << face << " at " << at.first << "," << at.second;
        EXPECT_NEAR(got.g, colour.g, 12)
            << "face " << face << " at " << at.first << "," << at.second;
        EXPECT_NEAR(got.b, colour.b, 12)
            << "face " << face << " at " << at.first << "," << at.second;
      }
    }
  }

  // Frames drawn by hand (the timer is stopped) until the queued turns end.
  int drawQueuedTurns() {
    cube->stopAnimation();
    int frames = 0;
    while (cube->queuedRotations() > 0 && frames < 1000) {
      cube->drawView();
      ++frames;
    }
    return frames;
  }

  std::unique_ptr<platform::testing::AppHarness> harness;
  std::unique_ptr<platform::View> window;
  EAGLView* cube = nullptr;  // owned by the window
};

TEST_F(ProgressCubeTest, EachQuarterTurnBringsTheNextFaceToTheFrontUpright) {
  cube->drawView();
  EXPECT_EQ(cube->rotation(), 0.0f);
  expectFront(0);
  struct Turn {
    int frames;
    float restsAt;
    int front;
  };
  // 4 degrees a frame, at rest on the first multiple of 4 at or past each quarter.
  const Turn turns[] = {{23, 92, 5}, {22, 180, 2}, {23, 272, 4}, {22, 0, 0}};
  for (const Turn& turn : turns) {
    cube->pushRotation();
    EXPECT_TRUE(cube->isAnimating()) << "a queued turn starts the timer";
    EXPECT_EQ(drawQueuedTurns(), turn.frames);
    EXPECT_EQ(cube->rotation(), turn.restsAt);
    cube->drawView();  // the frame after the turn stops the timer and still draws
    EXPECT_FALSE(cube->isAnimating());
    EXPECT_EQ(cube->rotation(), turn.restsAt);
    expectFront(turn.front);
  }
}

TEST_F(ProgressCubeTest, QueuedTurnsRunOnWithoutAPause) {
  for (int i = 0; i < 3; ++i) cube->pushRotation();
  EXPECT_EQ(drawQueuedTurns(), 23 + 22 + 23);
  EXPECT_EQ(cube->rotation(), 272.0f);
  expectFront(4);
}

TEST_F(ProgressCubeTest, AResetPushNeitherTurnsTheCubeNorStartsTheTimer) {
  cube->pushRotation();
  cube->drawView();
  cube->stopAnimation();
  cube->clearRotations();
  cube->undoRotation();
  cube->pushRotation();
  EXPECT_EQ(cube->queuedRotations(), 0);
  EXPECT_FALSE(cube->isAnimating());
  cube->setRotation(0.0f);
  cube->drawView();
  EXPECT_EQ(cube->rotation(), 0.0f);
  expectFront(0);
}

TEST_F(ProgressCubeTest, StartingWithNoTurnPendingDrawsOneFrameAndStops) {
  const int before = cube->framesDrawn();
  cube->startAnimation();
  ASSERT_TRUE(harness->waitFor([this] { return !cube->isAnimating(); }));
  harness->processEvents(0.1);
  EXPECT_EQ(cube->framesDrawn(), before + 1);
  EXPECT_EQ(cube->rotation(), 0.0f);
}

TEST_F(ProgressCubeTest, AGlErrorPendingAfterAFrameIsLoggedWithItsMessage) {
  std::vector<std::string> log;
  const platform::LogSink previous =
      platform::setLogSink([&log](const std::string& text) { log.push_back(text); });
  struct Case {
    const char* error;
    std::function<void()> raise;
    const char* message;  // null: nothing is logged
  };
  const Case cases[] = {
      {"none", [] {}, nullptr},
      {"invalid enum", [] { glEnable(GL_TEXTURE_ENV); }, "GL Error: Enum argument is out of range"},
      {"invalid value", [] { glLineWidth(-1.0f); }, "GL Error: Numeric value is out of range"},
      {"invalid operation",
       [] {
         const uint8_t texel[4] = {};  // ES 1.1 wants the same internal and pixel format
         glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
       },
       "GL Error: Operation illegal in current state"},
      {"stack overflow",
       [] {
         GLint depth = 0;
         glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &depth);
         glMatrixMode(GL_MODELVIEW);
         for (GLint i = 0; i < depth; ++i) glPushMatrix();
       },
       "GL Error: Command would cause a stack overflow"},
      {"stack underflow",
       [] {
         glMatrixMode(GL_MODELVIEW);
         glPopMatrix();
       },
       "GL Error: Command would cause a stack underflow"},
      // Not in the table: a draw into a framebuffer that is not complete.
      {"invalid framebuffer operation",
       [] {
         GLuint empty = 0;
         glGenFramebuffersOES(1, &empty);
         glBindFramebufferOES(GL_FRAMEBUFFER_OES, empty);
         glClear(GL_COLOR_BUFFER_BIT);
         glDeleteFramebuffersOES(1, &empty);
       },
       "Unknown GL Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    log.clear();
    c.raise();
    cube->drawView();
    if (c.message == nullptr) {
      EXPECT_TRUE(log.empty()) << "a frame without an error logs nothing";
    } else {
      EXPECT_EQ(log, std::vector<std::string>{c.message});
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the logged error is cleared";
    // The model-view stack back to one matrix after the overflow.
    GLint depth = 0;
    glMatrixMode(GL_MODELVIEW);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    for (; depth > 1; --depth) glPopMatrix();
  }
  log.clear();
  cube->checkGLError(EAGLView::LogNoError::Yes);
  EXPECT_EQ(log, std::vector<std::string>{"No GL Error"}) << "asked for";
  platform::setLogSink(previous);
}

TEST(FaceCycle, EveryFaceMovesOnToTheOneTheNextTurnBringsToTheFront) {
  const std::pair<int, int> cases[] = {{0, 5}, {5, 2}, {2, 4}, {4, 0},
                                       {1, 0}, {3, 0}, {6, 6}, {-1, -1}};
  for (const auto& [face, next] : cases) {
    EXPECT_EQ(CapturePuzzleViewController::nextFace(face), next) << face;
  }
}

// The screen's textures: a grey and a colour image both arrive as colour
// faces, and a face of the cycle's end moves on to the front face.
class CaptureScreenCubeTest : public CaptureFixture {};

TEST_F(CaptureScreenCubeTest, TheFirstAppearanceShowsTheDefaultFace) {
  EAGLView* cube = screen->glView();
  if (!cube->hasUsableContext()) GTEST_SKIP() << "no OpenGL ES 1.1 through EGL on this machine";
  const auto frame = cube->layer()->presentedFrame();
  ASSERT_NE(frame, nullptr) << "the cube drew no frame on appearing";
  // Left of the centre the face shows its dark surround, where a face
  // without its texture would be white.
  const cv::Mat face = recognition::ImageUtils::getCVImageFromCGImage(
      platform::Image::named("CubeDefault.png"));  // blue, green, red
  ASSERT_FALSE(face.empty());
  const cv::Vec3b expected = face.at<cv::Vec3b>(face.rows / 2, face.cols / 8);
  const uint8_t* shown =
      &frame->rgba[(static_cast<size_t>(frame->height / 2) * frame->width + frame->width / 8) * 4];
  EXPECT_NEAR(shown[0], expected[2], 12);
  EXPECT_NEAR(shown[1], expected[1], 12);
  EXPECT_NEAR(shown[2], expected[0], 12);
}

TEST_F(CaptureScreenCubeTest, GreyAndColourImagesArriveAsColourFacesInTheCycle) {
  EAGLView* cube = screen->glView();
  if (!cube->hasUsableContext()) GTEST_SKIP() << "no OpenGL ES 1.1 through EGL on this machine";
  EXPECT_EQ(screen->currTexture(), 5) << "the first appearance put the default face on 0";
  cube->stopAnimation();
  cube->clearRotations();

  cv::Mat grey(400, 400, CV_8UC1, cv::Scalar(200));
  cv::Mat colour(400, 400, CV_8UC3, cv::Scalar(255, 0, 0));  // blue in blue-green-red order
  screen->setNextTexture(colour);                            // onto face 5
  EXPECT_EQ(screen->currTexture(), 2);
  screen->setNextTexture(grey);  // onto face 2
  EXPECT_EQ(screen->currTexture(), 4);
  EXPECT_EQ(cube->queuedRotations(), 2);

  cube->stopAnimation();
  while (cube->queuedRotations() > 0) cube->drawView();
  // Face 2 in front: the grey image, as grey in all three colours.
  const auto frame = cube->layer()->presentedFrame();
  ASSERT_NE(frame, nullptr);
  const uint8_t* centre =
      &frame->rgba[(static_cast<size_t>(frame->height / 2) * frame->width + frame->width / 2) * 4];
  EXPECT_NEAR(centre[0], 200, 3);
  EXPECT_NEAR(centre[1], 200, 3);
  EXPECT_NEAR(centre[2], 200, 3);
  cube->setRotation(92.0f);  // face 5 in front: the colour image, blue
  cube->drawView();
  const auto turned = cube->layer()->presentedFrame();
  const uint8_t* blue =
      &turned->rgba[(static_cast<size_t>(turned->height / 2) * turned->width + turned->width / 2) *
                    4];
  EXPECT_LT(blue[0], 20);
  EXPECT_LT(blue[1], 20);
  EXPECT_GT(blue[2], 235);

  screen->setCurrTexture(3);
  screen->setNextTexture(grey);
  EXPECT_EQ(screen->currTexture(), 0);
}

}  // namespace
