#pragma once
// The capture screen's progress cube: a textured cube drawn with OpenGL ES
// 1.1 that shows one image on each of its four side faces and turns a
// quarter turn about its vertical axis for every image pushed, at 4 degrees
// a frame of 1/30 second, stopping by itself when no turn is queued.
//
// Made from the capture screen's layout file. When no ES 1.1 context can be
// made current the view still exists but has no usable context
// (hasUsableContext() is false): it shows its black background and every
// GL operation below does nothing.
//
// Faces: 0 front (z = +1), 1 top, 2 back, 3 bottom, 4 left, 5 right; only
// 0, 2, 4 and 5 are drawn. Turning by `rota` degrees about (0, -1, 0) brings
// face 5 to the front at 90, face 2 at 180 and face 4 at 270.
#include <array>
#include <memory>

#include "platform/gl/GlView.h"
#include "platform/gl/OpenGlEs.h"
#include "platform/graphics/Image.h"

namespace platform {
class Timer;
}  // namespace platform

class EAGLView : public platform::GlView {
  Q_OBJECT

 public:
  static constexpr int kFaceCount = 6;
  static constexpr double kFrameInterval = 1.0 / 30.0;
  static constexpr float kDegreesPerFrame = 4.0f;

  // initWithCoder: an opaque layer, an ES 1.1 context made current, the
  // projection, six texture names, no turn queued, at 0 degrees.
  explicit EAGLView(QWidget* parent = nullptr);
  ~EAGLView() override;

  // One frame: advances a queued turn, draws the faces and presents them.
  void drawView();
  // A repeating timer of animationInterval() that draws frames.
  void startAnimation();
  void stopAnimation();
  // Queues a quarter turn and starts the animation when one is pending.
  void pushRotation();
  void undoRotation() { --rotationsLeft; }
  void clearRotations() { rotationsLeft = 0; }
  void setRotation(float degrees) { rota = degrees; }

  // Texture k is shown on face k (all 0 without a usable context).
  const std::array<GLuint, kFaceCount>& getTextureLocationArray() const { return textures; }
  // Uploads the image (drawn at its stored size, RGBA) into texture `location`.
  void loadTextureFromCGImage(const platform::Image& image, GLuint location);
  // The resource image "<name>.png" into texture `location`.
  void loadTextureFromFile(const std::string& name, GLuint location);
  // Logs a pending GL error; "No GL Error" only when `logNoError` is Yes.
  enum class LogNoError { No, Yes };
  void checkGLError(LogNoError logNoError);

  double animationInterval() const { return animationInterval_; }
  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  const std::shared_ptr<platform::Timer>& animationTimer() const { return animationTimer_; }

  // State, for tests.
  int queuedRotations() const { return rotationsLeft; }
  float rotation() const { return rota; }
  bool isAnimating() const { return animationTimer_ != nullptr; }
  int framesDrawn() const { return framesDrawn_; }

 protected:
  // Re-creates the framebuffer at the view's new size and draws a frame.
  void layoutSubviews() override;
  void touchesEnded(const platform::Touches& touches) override;

 private:
  void setupView();
  bool createFramebuffer();
  void destroyFramebuffer();
  void setAnimationTimer(std::shared_ptr<platform::Timer> timer);

  GLint backingWidth = 0;
  GLint backingHeight = 0;
  GLuint viewRenderbuffer = 0;
  GLuint viewFramebuffer = 0;
  GLuint depthRenderbuffer = 0;
  std::shared_ptr<platform::Timer> animationTimer_;
  double animationInterval_ = kFrameInterval;
  int rotationsLeft = 0;                      // may be -1 after clearRotations and undoRotation
  float rota = 0.0f;                          // degrees
  std::array<GLuint, kFaceCount> textures{};  // [face]
  int framesDrawn_ = 0;
};
