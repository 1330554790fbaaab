/*
 * Draws a textured cube with OpenGL ES and turns it by quarter turns, one frame per timer tick.
 * pushRotation adds a turn to rotationsLeft and starts the timer; drawView moves rota on, counts a
 * turn off when a quarter is reached and stops the timer once none is left. Textures are loaded
 * separately, into the names generated by the constructor. Drawing, layout and loading first make
 * the view's context current and do nothing if that fails.
 */
#include "app/capture/EAGLView.h"

#include <QPointer>
#include <cmath>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Thread.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/BitmapContext.h"

namespace {

// A cube of edge 2 about the origin: four vertices per face, drawn as
// triangle fans; texture t = 0 is the image's top row. [face][vertex][x, y, z]
constexpr GLfloat kCubeVertices[EAGLView::kFaceCount][4][3] = {
    {{-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}},      // 0 front
    {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},      // 1 top
    {{1, 1, -1}, {1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}},  // 2 back
    {{-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}},  // 3 bottom
    {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}},  // 4 left
    {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}},      // 5 right
};
// [face][vertex][s, t]
constexpr GLshort kCubeTextureCoordinates[EAGLView::kFaceCount][4][2] = {
    {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}},
    {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}},
    {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
};
// The cube turns about its vertical axis with the eye at its mid height, so top and bottom never
// come into view.
constexpr int kDrawnFaces[] = {0, 2, 4, 5};

constexpr float kNearPlane = 0.1f;
constexpr float kFarPlane = 1000.0f;
constexpr float kFieldOfViewDegrees = 60.0f;
// The front face is then 1.8 from the eye, where the view reaches 1.8 * tan(30 degrees) = 1.04 to
// each side, so a face of half width 1 just fits.
constexpr float kCubeDistance = 2.8f;

}  // namespace

EAGLView::EAGLView(QWidget* parent) : platform::GlView(parent) {
  layer()->setOpaque(true);
  setBackgroundColor(platform::Color::black());
  if (!setContext(platform::GlContext::create())) {
    platform::logLine("the progress cube has no OpenGL ES 1.1 context: it is not drawn");
    return;
  }
  setupView();
  glGenTextures(kFaceCount, textures.data());
}

// The timer goes first, so no frame is drawn during the clean-up. GL names can be deleted only
// while their context is current.
EAGLView::~EAGLView() {
  stopAnimation();
  if (!makeContextCurrent()) return;
  destroyFramebuffer();
  glDeleteTextures(kFaceCount, textures.data());
  if (platform::GlContext::currentContext() == context()) {
    platform::GlContext::setCurrentContext(nullptr);
  }
}

void EAGLView::setupView() {
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The 60 degrees are the horizontal field of view: the half width is 0.1 * tan(30 degrees) =
  // 0.058. A view of 320 by 480 has aspect 1.5 and so a half height of 0.087.
  const float halfWidth =
      kNearPlane * std::tan(kFieldOfViewDegrees / 2.0f * static_cast<float>(M_PI) / 180.0f);
  const platform::Rect bounds = this->bounds();
  // A width of 0, before layout, counts as a square view and avoids a division by zero.
  const float aspect =
      bounds.size.width > 0 ? static_cast<float>(bounds.size.height / bounds.size.width) : 1.0f;
  const float halfHeight = halfWidth * aspect;
  glFrustumf(-halfWidth, halfWidth, -halfHeight, halfHeight, kNearPlane, kFarPlane);
  glViewport(0, 0, static_cast<GLsizei>(bounds.size.width),
             static_cast<GLsizei>(bounds.size.height));
  glMatrixMode(GL_MODELVIEW);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void EAGLView::layoutSubviews() {
  if (!makeContextCurrent()) return;
  // The old buffers must go first, because createFramebuffer overwrites their ids.
  destroyFramebuffer();
  createFramebuffer();
  // The projection follows the view's shape, known only once it is laid out.
  setupView();
  drawView();
}

// The depth buffer must match the colour buffer's size, so colour storage is allocated first and
// its size read back. An incomplete framebuffer is logged but keeps its ids, which
// destroyFramebuffer releases later.
bool EAGLView::createFramebuffer() {
  glGenFramebuffersOES(1, &viewFramebuffer);
  glGenRenderbuffersOES(1, &viewRenderbuffer);
  glBindFramebufferOES(GL_FRAMEBUFFER_OES, viewFramebuffer);
  glBindRenderbufferOES(GL_RENDERBUFFER_OES, viewRenderbuffer);
  context()->renderbufferStorage(layer());
  glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                               viewRenderbuffer);
  glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_WIDTH_OES, &backingWidth);
  glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_HEIGHT_OES, &backingHeight);

  glGenRenderbuffersOES(1, &depthRenderbuffer);
  glBindRenderbufferOES(GL_RENDERBUFFER_OES, depthRenderbuffer);
  glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, backingWidth,
                           backingHeight);
  glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                               depthRenderbuffer);
  const GLenum status = glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
  if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
    platform::logLine("failed to make complete framebuffer object %x", status);
    return false;
  }
  return true;
}

// GL ignores the name 0 on deletion, so once the ids are zeroed a second call does nothing.
void EAGLView::destroyFramebuffer() {
  glDeleteFramebuffersOES(1, &viewFramebuffer);
  viewFramebuffer = 0;
  glDeleteRenderbuffersOES(1, &viewRenderbuffer);
  viewRenderbuffer = 0;
  if (depthRenderbuffer != 0) {
    glDeleteRenderbuffersOES(1, &depthRenderbuffer);
    depthRenderbuffer = 0;
  }
}

// Both the timer and layoutSubviews call this, so a layout during a turn also moves the cube on by
// one step.
void EAGLView::drawView() {
  if (!makeContextCurrent()) return;
  glBindFramebufferOES(GL_FRAMEBUFFER_OES, viewFramebuffer);
  glViewport(0, 0, backingWidth, backingHeight);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);

  if (rotationsLeft > 0) {
    rota += kDegreesPerFrame;
    // Each window is 4 degrees wide. A larger step could jump over one, and a smaller one could
    // land in the same window twice and count two turns. With a step of 4, the angle goes from 88
    // to 92, which counts, and then to 96, which does not.
    const bool quarterDone = (rota >= 90 && rota < 94) || (rota >= 180 && rota < 184) ||
                             (rota >= 270 && rota < 274) || (rota >= 360 && rota < 364);
    if (quarterDone) {
      --rotationsLeft;
      // The overshoot is kept, so 362 becomes 2 and the angle is never snapped to an exact
      // quarter.
      if (rota >= 360) rota -= 360;
    } else if (rota >= 364) {
      // An angle that got past the last window is only wrapped; no turn is counted off.
      rota -= 360;
    }
  } else {
    stopAnimation();  // this frame is still drawn
  }

  glPushMatrix();
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -kCubeDistance);
  glRotatef(rota, 0.0f, -1.0f, 0.0f);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, kCubeVertices);
  glTexCoordPointer(2, GL_SHORT, 0, kCubeTextureCoordinates);
  for (const int face : kDrawnFaces) {
    glBindTexture(GL_TEXTURE_2D, textures[face]);
    // The arrays hold four vertices per face, so face 5 starts at vertex 20.
    glDrawArrays(GL_TRIANGLE_FAN, face * 4, 4);
  }
  glPopMatrix();

  // createFramebuffer leaves the depth buffer bound, so the colour buffer is bound again before it
  // is presented.
  glBindRenderbufferOES(GL_RENDERBUFFER_OES, viewRenderbuffer);
  context()->presentRenderbuffer();
  ++framesDrawn_;
  checkGLError(LogNoError::No);
}

void EAGLView::startAnimation() {
  // The timer's block holds the view weakly and so does not touch a destroyed one.
  QPointer<EAGLView> view(this);
  setAnimationTimer(platform::Timer::scheduledTimer(animationInterval_, [view] {
    if (!view.isNull()) view->drawView();
  }));
}

void EAGLView::stopAnimation() { setAnimationTimer(nullptr); }

// Invalidates the old timer before taking the new one, so at most one drives the cube; null just
// stops it.
void EAGLView::setAnimationTimer(std::shared_ptr<platform::Timer> timer) {
  if (animationTimer_) animationTimer_->invalidate();
  animationTimer_ = std::move(timer);
}

// A count of -1 rises to 0 and starts nothing, so that push is absorbed. From 0 it rises to 1 and
// the cube turns; pushes made during a turn queue up.
void EAGLView::pushRotation() {
  ++rotationsLeft;
  if (rotationsLeft > 0) {
    animationInterval_ = kFrameInterval;
    platform::Thread::setPriority(0.5);
    startAnimation();
  }
}

void EAGLView::loadTextureFromCGImage(const platform::Image& image, GLuint location) {
  if (image.isNull() || !makeContextCurrent()) return;
  const int width = image.pixelWidth();
  const int height = image.pixelHeight();
  // Four bytes per pixel; the inner block ends the bitmap context before GL reads the buffer.
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 0);
  {
    platform::BitmapContext bitmap(pixels.data(), width, height, static_cast<size_t>(width) * 4,
                                   platform::PixelLayout::Rgba);
    bitmap.drawImage(platform::Rect(0, 0, width, height), image);
  }
  glBindTexture(GL_TEXTURE_2D, location);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.data());
  // GL's default minifying filter expects mipmaps, and without them the texture would not be
  // applied.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glEnable(GL_TEXTURE_2D);
}

void EAGLView::loadTextureFromFile(const std::string& name, GLuint location) {
  const platform::Image image = platform::Image::named(name + ".png");
  if (image.isNull()) {
    platform::logLine("Failed to load texture image");
    return;
  }
  loadTextureFromCGImage(image, location);
}

// glGetError returns one recorded error and clears it. That error may stem from any GL call since
// the last check, not just the latest.
void EAGLView::checkGLError(LogNoError logNoError) {
  switch (glGetError()) {
    case GL_NO_ERROR:
      if (logNoError == LogNoError::Yes) platform::logLine("No GL Error");
      return;
    case GL_INVALID_ENUM:
      platform::logLine("GL Error: Enum argument is out of range");
      return;
    case GL_INVALID_VALUE:
      platform::logLine("GL Error: Numeric value is out of range");
      return;
    case GL_INVALID_OPERATION:
      platform::logLine("GL Error: Operation illegal in current state");
      return;
    case GL_STACK_OVERFLOW:
      platform::logLine("GL Error: Command would cause a stack overflow");
      return;
    case GL_STACK_UNDERFLOW:
      platform::logLine("GL Error: Command would cause a stack underflow");
      return;
    case GL_OUT_OF_MEMORY:
      platform::logLine("GL Error: Not enough memory to execute command");
      return;
    default:
      platform::logLine("Unknown GL Error");
      return;
  }
}

// The end of a touch neither turns the cube nor starts its timer.
void EAGLView::touchesEnded(const platform::Touches& /*touches*/) {}
