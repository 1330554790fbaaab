/*
 * Checks that a widget shows the frame its GL layer was given, at the right pixel size, and that
 * it lays itself out once per event instead of once per resize. A small view subclass rebuilds its
 * framebuffer, clears it to one colour and presents it at every layout, counting as it goes. The
 * tests set a frame, let Qt process events, then compare the count, the storage size and the
 * grabbed picture. The last test covers how a plain view takes, activates and drops a context.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <memory>

#include "platform/gl/GlView.h"
#include "platform/gl/OpenGlEs.h"

namespace {

// Renders one frame of a single colour at every layout, as the cube does.
class SolidColourView : public platform::GlView {
 public:
  SolidColourView(std::shared_ptr<platform::GlContext> context, QWidget* parent = nullptr)
      : platform::GlView(parent), context(std::move(context)) {}
  // Deletes the GL objects here, while the context member is still alive, and makes that context
  // current first because the deletes act on whichever one is current.
  ~SolidColourView() override {
    platform::GlContext::setCurrentContext(context);
    destroyFramebuffer();
    platform::GlContext::setCurrentContext(nullptr);
  }

  int layouts = 0;
  GLint backingWidth = 0, backingHeight = 0;
  float green = 0.5f;

 protected:
  // The order matters: the context must be current for any GL call, the old buffers go before new
  // ones are made, and colour must be bound when renderbufferStorage() sizes it from the layer.
  // The clear has to come before the present, which hands over the pixels as they are at that
  // moment.
  void layoutSubviews() override {
    ++layouts;
    platform::GlContext::setCurrentContext(context);
    destroyFramebuffer();
    glGenFramebuffersOES(1, &framebuffer);
    glGenRenderbuffersOES(1, &colour);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, colour);
    context->renderbufferStorage(layer());
    glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                 colour);
    glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_WIDTH_OES, &backingWidth);
    glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_HEIGHT_OES,
                                    &backingHeight);
    glViewport(0, 0, backingWidth, backingHeight);
    glClearColor(1.0f, green, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    context->presentRenderbuffer();
  }

 private:
  void destroyFramebuffer() {
    if (framebuffer != 0) glDeleteFramebuffersOES(1, &framebuffer);
    if (colour != 0) glDeleteRenderbuffersOES(1, &colour);
    // Zeroed names make a second call harmless, which matters as both the layout and the
    // destructor come through here.
    framebuffer = colour = 0;
  }

  // Hides GlView's context() inside this class. The view keeps its own pointer and never calls
  // setContext().
  std::shared_ptr<platform::GlContext> context;
  GLuint framebuffer = 0, colour = 0;
};

TEST(GlViewTest, showsTheFramePresentedIntoItsLayerAtItsPixelSize) {
  int argc = 1;
  char name[] = "glview";
  char* argv[] = {name, nullptr};
  // QApplication keeps a reference to argc and uses argv, so both are declared before it and
  // outlive it. The view is declared later and is therefore destroyed first, as widgets must be.
  QApplication application(argc, argv);
  auto context = platform::GlContext::create();
  if (!context) GTEST_SKIP() << "no OpenGL ES 1.1 through EGL on this machine";

  SolidColourView view(context);
  view.setFrame(platform::Rect(0, 0, 40, 30));
  view.show();
  QApplication::processEvents();
  EXPECT_GE(view.layouts, 1);
  double scale = view.devicePixelRatioF();
  // The frame is in logical units and the storage in device pixels: at a ratio of 2, 40 x 30
  // becomes 80 x 60.
  EXPECT_EQ(view.backingWidth, static_cast<GLint>(40 * scale));
  EXPECT_EQ(view.backingHeight, static_cast<GLint>(30 * scale));

  QImage shown = view.grab().toImage();
  ASSERT_FALSE(shown.isNull());
  QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
  EXPECT_EQ(centre.red(), 255);
  // A green of 0.5 is 127.5 on the 0 to 255 scale and may round either way.
  EXPECT_NEAR(centre.green(), 128, 1);
  EXPECT_EQ(centre.blue(), 0);
}

// As a screen does: it is sized and shown, then loads what it draws in the
// same event. The layout waits for the event to end, so the first frame has
// it, and the sizes set in one event give one layout at the last size.
TEST(GlViewTest, laysOutOnceAfterTheEventThatResizedIt) {
  int argc = 1;
  char name[] = "glview";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  auto context = platform::GlContext::create();
  if (!context) GTEST_SKIP() << "no OpenGL ES 1.1 through EGL on this machine";

  SolidColourView view(context);
  view.setFrame(platform::Rect(0, 0, 40, 30));
  view.show();
  view.setFrame(platform::Rect(0, 0, 50, 20));
  // Changed after show() and both resizes. A layout run during any of those calls would have drawn
  // the old 0.5, so the full green checked below shows that drawing waited.
  view.green = 1.0f;
  EXPECT_EQ(view.layouts, 0);
  QApplication::processEvents();
  EXPECT_EQ(view.layouts, 1);
  double scale = view.devicePixelRatioF();
  EXPECT_EQ(view.backingWidth, static_cast<GLint>(50 * scale));
  EXPECT_EQ(view.backingHeight, static_cast<GLint>(20 * scale));
  QImage shown = view.grab().toImage();
  ASSERT_FALSE(shown.isNull());
  QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
  EXPECT_EQ(centre.red(), 255);
  EXPECT_EQ(centre.green(), 255);
  EXPECT_EQ(centre.blue(), 0);
}

TEST(GlViewContextTest, aViewReportsWhetherItHasAUsableContext) {
  int argc = 1;
  char name[] = "glview";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  platform::GlView view;
  EXPECT_FALSE(view.hasUsableContext()) << "a view is made without a context";
  // These refusals need no GL, so they are checked before the test can skip.
  EXPECT_FALSE(view.makeContextCurrent());
  EXPECT_FALSE(view.setContext(nullptr));
  EXPECT_FALSE(view.hasUsableContext());

  auto context = platform::GlContext::create();
  if (!context) GTEST_SKIP() << "no OpenGL ES 1.1 through EGL on this machine";
  // With nothing current, the check below shows that setContext() itself made the context current.
  platform::GlContext::setCurrentContext(nullptr);
  EXPECT_TRUE(view.setContext(context));
  EXPECT_TRUE(view.hasUsableContext());
  EXPECT_EQ(view.context(), context);
  EXPECT_EQ(platform::GlContext::currentContext(), context) << "current once kept";
  platform::GlContext::setCurrentContext(nullptr);
  EXPECT_TRUE(view.makeContextCurrent());
  EXPECT_EQ(platform::GlContext::currentContext(), context);

  // The result tells whether the view now has a usable context, so a successful drop also returns
  // false.
  EXPECT_FALSE(view.setContext(nullptr)) << "dropping the context";
  EXPECT_FALSE(view.hasUsableContext());
  EXPECT_FALSE(view.makeContextCurrent());
  platform::GlContext::setCurrentContext(nullptr);
}

}  // namespace
