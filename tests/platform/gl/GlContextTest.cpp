/*
 * Exercises an OpenGL ES 1.1 context that renders into a layer and hands the finished pixels over
 * as a frame. The fixture makes a context current, builds a framebuffer whose colour storage comes
 * from the layer, and frees it all while that context is still current. The tests draw a known
 * picture and read it back from the presented frame, then cover the refusals: no storage, an empty
 * layer, no current context, another thread and no driver. On a machine where no context can be
 * made, the fixture's tests are skipped.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/gl/GlContext.h"
#include "platform/gl/OpenGlEs.h"

namespace {

struct Rgba {
  int r, g, b, a;
};

Rgba pixelAt(const platform::GlLayer::Frame& frame, int x, int y) {
  // Rows are packed without padding, four bytes to a pixel. In an 8-wide frame, pixel (3, 5)
  // starts at byte (5 * 8 + 3) * 4 = 172.
  const uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// A framebuffer as the progress cube makes it: colour storage from the
// layer, a 16-bit depth renderbuffer of the same size.
class GlContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context = platform::GlContext::create();
    if (!context) GTEST_SKIP() << "no OpenGL ES 1.1 through EGL on this machine";
    ASSERT_TRUE(platform::GlContext::setCurrentContext(context));
  }
  void TearDown() override {
    // GoogleTest runs TearDown() even when SetUp() skipped, and then there is no context for the
    // GL calls below.
    if (!context) return;
    if (framebuffer != 0) glDeleteFramebuffersOES(1, &framebuffer);
    if (colour != 0) glDeleteRenderbuffersOES(1, &colour);
    if (depth != 0) glDeleteRenderbuffersOES(1, &depth);
    // Comes last because the deletes above act on the current context.
    platform::GlContext::setCurrentContext(nullptr);
  }

  // Returns the framebuffer status instead of asserting it, so a test can also ask for a size that
  // must come out incomplete. The layer gets its size first, since the colour storage takes its
  // dimensions from it.
  GLenum makeFramebuffer(int width, int height) {
    layer->setDrawableSize(width, height);
    glGenFramebuffersOES(1, &framebuffer);
    glGenRenderbuffersOES(1, &colour);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, colour);
    // Allocates storage for the renderbuffer bound at this moment, so colour must already be bound
    // and the context current.
    EXPECT_TRUE(context->renderbufferStorage(layer));
    glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                 colour);
    GLint backingWidth = 0, backingHeight = 0;
    glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_WIDTH_OES, &backingWidth);
    glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_HEIGHT_OES,
                                    &backingHeight);
    EXPECT_EQ(backingWidth, width);
    EXPECT_EQ(backingHeight, height);
    glGenRenderbuffersOES(1, &depth);
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, depth);
    // Uses the size read back from the colour buffer, because ES 1.1 framebuffer objects need
    // attachments of equal dimensions to be complete.
    glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, backingWidth,
                             backingHeight);
    glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                 depth);
    // Binding depth displaced colour. presentRenderbuffer() takes no argument and works on the
    // bound renderbuffer, so colour has to be bound again before a test presents.
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, colour);
    return glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
  }

  std::shared_ptr<platform::GlContext> context;
  std::shared_ptr<platform::GlLayer> layer = std::make_shared<platform::GlLayer>();
  GLuint framebuffer = 0, colour = 0, depth = 0;
};

TEST_F(GlContextTest, aTexturedQuadPresentsKnownPixelsTopRowFirst) {
  ASSERT_EQ(makeFramebuffer(8, 6), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
  int presents = 0;
  layer->setPresentHandler([&presents] { ++presents; });

  glViewport(0, 0, 8, 6);
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrthof(-1, 1, -1, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  // A 2x2 texture: red, green on its top row (t = 0); white, black below.
  const std::array<uint8_t, 16> texels = {255, 0,   0,   255, 0, 255, 0, 255,
                                          255, 255, 255, 255, 0, 0,   0, 255};
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  // The default minifying filter expects mipmaps, and with level 0 alone the texture would be
  // incomplete. Nearest sampling also keeps the texel colours unblended, so the test can compare
  // exact values.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);

  // The left half of the view, drawn as the cube draws a face.
  const GLfloat vertices[] = {-1, 1, 0, -1, -1, 0, 0, -1, 0, 0, 1, 0};
  // Pairs t = 0 with the upper vertices (y = 1). The quad covers pixels 0 to 3 across and all 6
  // rows, so each texel fills 2 x 3 pixels: pixel (3, 0) samples s = 3.5 / 4 = 0.875, the
  // right-hand texel, which is green.
  const GLshort coordinates[] = {0, 0, 0, 1, 1, 1, 1, 0};
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, vertices);
  glTexCoordPointer(2, GL_SHORT, 0, coordinates);
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  ASSERT_TRUE(context->presentRenderbuffer());
  EXPECT_EQ(presents, 1);
  auto frame = layer->presentedFrame();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->width, 8);
  ASSERT_EQ(frame->height, 6);
  struct Expected {
    int x, y;
    Rgba colour;
  };
  const Expected expected[] = {
      {0, 0, {255, 0, 0, 255}},  // top left: the texture's top-left texel
      {3, 0, {0, 255, 0, 255}},  // top row, right of the quad's middle
      {0, 5, {255, 255, 255, 255}}, {3, 5, {0, 0, 0, 255}},
      {7, 0, {0, 0, 255, 255}},  // outside the quad: the clear colour
      {6, 5, {0, 0, 255, 255}},
  };
  for (const Expected& e : expected) {
    Rgba got = pixelAt(*frame, e.x, e.y);
    EXPECT_EQ(got.r, e.colour.r) << e.x << "," << e.y;
    EXPECT_EQ(got.g, e.colour.g) << e.x << "," << e.y;
    EXPECT_EQ(got.b, e.colour.b) << e.x << "," << e.y;
    EXPECT_EQ(got.a, e.colour.a) << e.x << "," << e.y;
  }
  glDeleteTextures(1, &texture);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "presenting leaves no error";
}

TEST_F(GlContextTest, nothingIsPresentedWithoutStorageOrFromAnEmptyLayer) {
  // Bound in the current context but never given storage by renderbufferStorage(), so there is no
  // layer to present to.
  GLuint loose = 0;
  glGenRenderbuffersOES(1, &loose);
  glBindRenderbufferOES(GL_RENDERBUFFER_OES, loose);
  EXPECT_FALSE(context->presentRenderbuffer()) << "a renderbuffer that got no layer storage";
  glDeleteRenderbuffersOES(1, &loose);

  // A view not yet laid out has no pixels: the framebuffer is incomplete.
  EXPECT_NE(makeFramebuffer(0, 0), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
  EXPECT_FALSE(context->presentRenderbuffer());
  EXPECT_EQ(layer->presentedFrame(), nullptr);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlContextTest, theCurrentContextBelongsToOneThread) {
  EXPECT_EQ(platform::GlContext::currentContext(), context);
  // Starts out as the context, not null, so that a null afterwards can only have been stored by
  // the thread.
  std::shared_ptr<platform::GlContext> seenElsewhere = context;
  std::thread([&] { seenElsewhere = platform::GlContext::currentContext(); }).join();
  EXPECT_EQ(seenElsewhere, nullptr);
  ASSERT_TRUE(platform::GlContext::setCurrentContext(nullptr));
  EXPECT_EQ(platform::GlContext::currentContext(), nullptr);
  EXPECT_FALSE(context->renderbufferStorage(layer)) << "needs its context current";
  // Puts back the state SetUp() left, which TearDown() relies on for its deletes.
  ASSERT_TRUE(platform::GlContext::setCurrentContext(context));
}

// Has its own suite name because GoogleTest does not let TEST and TEST_F share one. Without the
// fixture it also runs where no context can be made.
TEST(GlContextCreationTest, withoutAnEglDriverNoContextIsMade) {
  // In a fresh process: the EGL display is set up once per process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style starts the test binary again for the child, so no EGL display exists
  // there yet and the variable is set before create() first looks for a driver. The parent's
  // environment stays unchanged.
  EXPECT_EXIT(
      {
        setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/velmora-egl-vendor.json", 1);
        std::exit(platform::GlContext::create() == nullptr ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
