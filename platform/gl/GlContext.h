#pragma once
// An OpenGL ES 1.1 rendering context on EGL's surfaceless platform (works with
// no display), and the drawable layer whose pixels a view shows.
//
// Rendering goes into framebuffer objects; "present" reads the colour
// renderbuffer back (glReadPixels) into the layer it was given storage from.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// The drawable: its pixel size and the frame presented last.
class GlLayer {
 public:
  struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // 4 bytes a pixel, top row first
  };

  void setDrawableSize(int widthPixels, int heightPixels);
  int drawableWidth() const;
  int drawableHeight() const;

  void setOpaque(bool opaque);
  bool isOpaque() const;

  // The frame presented last (empty before the first present).
  std::shared_ptr<const Frame> presentedFrame() const;
  // Called on the presenting thread after each present (a view redraws).
  void setPresentHandler(std::function<void()> handler);

  // Used by GlContext::presentRenderbuffer.
  void deliverFrame(std::shared_ptr<const Frame> frame);

 private:
  mutable std::mutex mutex;
  int width = 0;
  int height = 0;
  bool opaque = true;
  std::shared_ptr<const Frame> frame;
  std::function<void()> presentHandler;
};

class GlContext {
 public:
  // An ES 1.1 context; null (logged) when EGL or ES 1.1 is not available.
  static std::shared_ptr<GlContext> create();
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  // Makes `context` current on the calling thread (null clears the current
  // context); false when EGL refuses.
  static bool setCurrentContext(const std::shared_ptr<GlContext>& context);
  static std::shared_ptr<GlContext> currentContext();

  // Gives the bound renderbuffer (GL_RENDERBUFFER_OES) RGBA8 storage of the
  // layer's drawable size and remembers the layer for presenting. The context
  // must be current.
  bool renderbufferStorage(const std::shared_ptr<GlLayer>& layer);
  // Reads the bound framebuffer back into the layer that the bound
  // renderbuffer got its storage from; false when there is none.
  bool presentRenderbuffer();

  struct Egl;

 private:
  GlContext();
  std::unique_ptr<Egl> egl;
  std::map<unsigned, std::weak_ptr<GlLayer>> layersByRenderbuffer;
};

}  // namespace platform
