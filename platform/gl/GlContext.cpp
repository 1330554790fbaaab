/*
 * Creates OpenGL ES 1.x contexts without a window and carries finished pictures from a
 * renderbuffer to a GlLayer. A caller makes a context current, binds a renderbuffer and calls
 * renderbufferStorage(), which sizes it from the layer and records the layer under the
 * renderbuffer's name. After drawing, presentRenderbuffer() finds that record by the bound name,
 * reads the pixels back and hands them to deliverFrame(), which stores the frame and runs the
 * present handler. The layer's mutex guards its fields across threads, while the current context
 * is kept per thread.
 */
#include "platform/gl/GlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/gl/OpenGlEs.h"

namespace platform {

struct GlContext::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  // Stays EGL_NO_CONTEXT until create() fills it in; the destructor takes that value to mean there
  // is nothing to destroy.
  EGLContext context = EGL_NO_CONTEXT;
};

namespace {
// A strong reference, so a context stays alive while it is current on this thread even after its
// callers have let go of it.
thread_local std::shared_ptr<GlContext> currentGlContext;

// Matches whole words in the space-separated list, since one extension's name can begin another's.
// Looking for EGL_KHR_image in "EGL_KHR_image_base EGL_KHR_image", the first hit is followed by an
// underscore and passed over, and the second ends at the terminator and counts.
bool hasExtension(const char* extensions, const char* name) {
  if (extensions == nullptr) return false;
  size_t length = std::strlen(name);
  for (const char* at = std::strstr(extensions, name); at != nullptr;
       at = std::strstr(at + 1, name)) {
    bool startsWord = at == extensions || at[-1] == ' ';
    bool endsWord = at[length] == ' ' || at[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

// The one surfaceless display of the process, initialised at first use.
EGLDisplay surfacelessDisplay() {
  // The lambda runs once even when several threads arrive together. A failure is kept as well:
  // later calls get EGL_NO_DISPLAY without another attempt.
  static EGLDisplay display = [] {
    EGLDisplay found =
        eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (found == EGL_NO_DISPLAY) {
      logLine("no EGL display: error 0x%x", static_cast<unsigned>(eglGetError()));
      return EGL_NO_DISPLAY;
    }
    EGLint major = 0, minor = 0;
    if (eglInitialize(found, &major, &minor) != EGL_TRUE) {
      logLine("EGL does not initialise: error 0x%x", static_cast<unsigned>(eglGetError()));
      return EGL_NO_DISPLAY;
    }
    return found;
  }();
  return display;
}

EGLContext createEsOneContext(EGLDisplay display) {
  // eglCreateContext makes a context for the API bound on the calling thread, so this has to come
  // first.
  if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) return EGL_NO_CONTEXT;
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
  const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
  if (hasExtension(extensions, "EGL_KHR_no_config_context")) {
    EGLContext context =
        eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (context != EGL_NO_CONTEXT) return context;
  }
  // Fallback for a display that has no config-less contexts or refused to make one: the first
  // config that can render ES 1.x will do.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  if (eglChooseConfig(display, configAttributes, &config, 1, &configCount) != EGL_TRUE ||
      configCount < 1) {
    return EGL_NO_CONTEXT;
  }
  return eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
}

// Whether the context current now speaks OpenGL ES 1.x.
bool currentContextIsEsOne() {
  // ES 1.x reports a text such as "OpenGL ES-CM 1.1", while later versions leave out the profile
  // letters, as in "OpenGL ES 3.2". The 15 characters compared end after "1.", so the minor
  // version is not checked.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version != nullptr && std::strncmp(version, "OpenGL ES-CM 1.", 15) == 0;
}
}  // namespace

void GlLayer::setDrawableSize(int widthPixels, int heightPixels) {
  std::lock_guard<std::mutex> guard(mutex);
  width = widthPixels > 0 ? widthPixels : 0;
  height = heightPixels > 0 ? heightPixels : 0;
}

int GlLayer::drawableWidth() const {
  std::lock_guard<std::mutex> guard(mutex);
  return width;
}

int GlLayer::drawableHeight() const {
  std::lock_guard<std::mutex> guard(mutex);
  return height;
}

void GlLayer::setOpaque(bool isOpaque) {
  std::lock_guard<std::mutex> guard(mutex);
  opaque = isOpaque;
}

bool GlLayer::isOpaque() const {
  std::lock_guard<std::mutex> guard(mutex);
  return opaque;
}

std::shared_ptr<const GlLayer::Frame> GlLayer::presentedFrame() const {
  std::lock_guard<std::mutex> guard(mutex);
  return frame;
}

void GlLayer::setPresentHandler(std::function<void()> handler) {
  std::lock_guard<std::mutex> guard(mutex);
  presentHandler = std::move(handler);
}

void GlLayer::deliverFrame(std::shared_ptr<const Frame> presented) {
  // The handler is copied under the lock but called after it is released: a handler that calls
  // presentedFrame() would otherwise lock the same non-recursive mutex twice.
  std::function<void()> handler;
  {
    std::lock_guard<std::mutex> guard(mutex);
    frame = std::move(presented);
    handler = presentHandler;
  }
  if (handler) handler();
}

GlContext::GlContext() : egl(std::make_unique<Egl>()) {}

GlContext::~GlContext() {
  if (egl->context == EGL_NO_CONTEXT) return;
  if (eglGetCurrentContext() == egl->context) {
    eglMakeCurrent(egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  eglDestroyContext(egl->display, egl->context);
}

std::shared_ptr<GlContext> GlContext::create() {
  EGLDisplay display = surfacelessDisplay();
  if (display == EGL_NO_DISPLAY) return nullptr;
  if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    logLine("EGL cannot make a context current without a surface");
    return nullptr;
  }
  EGLContext context = createEsOneContext(display);
  if (context == EGL_NO_CONTEXT) {
    logLine("no OpenGL ES 1.1 context: EGL error 0x%x", static_cast<unsigned>(eglGetError()));
    return nullptr;
  }
  // From here the object owns the context, so the early return below destroys it through the
  // destructor.
  std::shared_ptr<GlContext> created(new GlContext());
  created->egl->display = display;
  created->egl->context = context;

  // Check the version on the new context, then put back what was current.
  EGLDisplay previousDisplay = eglGetCurrentDisplay();
  EGLContext previousContext = eglGetCurrentContext();
  EGLSurface previousDraw = eglGetCurrentSurface(EGL_DRAW);
  EGLSurface previousRead = eglGetCurrentSurface(EGL_READ);
  bool usable = eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE &&
                currentContextIsEsOne();
  if (previousContext != EGL_NO_CONTEXT) {
    eglMakeCurrent(previousDisplay, previousDraw, previousRead, previousContext);
  } else {
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  if (!usable) {
    logLine("the EGL context does not speak OpenGL ES 1.1");
    return nullptr;
  }
  return created;
}

bool GlContext::setCurrentContext(const std::shared_ptr<GlContext>& context) {
  if (!context) {
    EGLDisplay display = eglGetCurrentDisplay();
    if (display != EGL_NO_DISPLAY) {
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    currentGlContext.reset();
    return true;
  }
  if (eglMakeCurrent(context->egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE,
                     context->egl->context) != EGL_TRUE) {
    return false;
  }
  // Replaced after the switch has succeeded: on failure the earlier reference stays, and an old
  // context that loses its last reference here is no longer current on this thread when it is
  // destroyed.
  currentGlContext = context;
  return true;
}

std::shared_ptr<GlContext> GlContext::currentContext() { return currentGlContext; }

bool GlContext::renderbufferStorage(const std::shared_ptr<GlLayer>& layer) {
  if (!layer || eglGetCurrentContext() != egl->context) return false;
  GLint renderbuffer = 0;
  glGetIntegerv(GL_RENDERBUFFER_BINDING_OES, &renderbuffer);
  if (renderbuffer == 0) return false;
  glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_RGBA8_OES, layer->drawableWidth(),
                           layer->drawableHeight());
  // The weak reference leaves the layer's lifetime to its owner. Giving the same renderbuffer
  // storage again replaces the earlier layer.
  layersByRenderbuffer[static_cast<unsigned>(renderbuffer)] = layer;
  return true;
}

bool GlContext::presentRenderbuffer() {
  if (eglGetCurrentContext() != egl->context) return false;
  GLint renderbuffer = 0;
  glGetIntegerv(GL_RENDERBUFFER_BINDING_OES, &renderbuffer);
  auto found = layersByRenderbuffer.find(static_cast<unsigned>(renderbuffer));
  if (renderbuffer == 0 || found == layersByRenderbuffer.end()) return false;
  std::shared_ptr<GlLayer> layer = found->second.lock();
  if (!layer) {
    layersByRenderbuffer.erase(found);
    return false;
  }
  // An incomplete framebuffer has nothing to show (and reading it would
  // leave a GL error for the caller's own check).
  if (glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES) return false;
  GLint width = 0, height = 0;
  glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_WIDTH_OES, &width);
  glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_HEIGHT_OES, &height);
  if (width <= 0 || height <= 0) return false;

  // Each present fills a new frame, so a reader still holding the previous one keeps its pixels
  // unchanged.
  auto frame = std::make_shared<GlLayer::Frame>();
  frame->width = width;
  frame->height = height;
  size_t rowBytes = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  frame->rgba.resize(bottomUp.size());
  // glReadPixels gives the bottom row first and Frame wants the top one first. With a height of 3,
  // rows 0, 1 and 2 are copied from rows 2, 1 and 0.
  for (GLint row = 0; row < height; ++row) {
    std::memcpy(&frame->rgba[static_cast<size_t>(row) * rowBytes],
                &bottomUp[static_cast<size_t>(height - 1 - row) * rowBytes], rowBytes);
  }
  layer->deliverFrame(std::move(frame));
  return true;
}

}  // namespace platform
