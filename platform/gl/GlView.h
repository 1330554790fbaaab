#pragma once
// A view whose content is rendered with OpenGL ES: it owns a GlLayer of its
// size in pixels and shows the frame presented last into that layer.
//
// The view keeps the context it renders with. A view without a usable
// context (none was given, or it could not be made current) says so through
// hasUsableContext(); it shows its background and subclasses draw nothing.
#include <memory>

#include "platform/gl/GlContext.h"
#include "platform/ui/View.h"

namespace platform {

class GlView : public View {
  Q_OBJECT

 public:
  explicit GlView(QWidget* parent = nullptr);
  explicit GlView(const Rect& frame, QWidget* parent = nullptr);
  ~GlView() override;

  const std::shared_ptr<GlLayer>& layer() const { return glLayer; }

  // Keeps `context` when it can be made current (it is current on return);
  // otherwise drops it (and any earlier one) and answers false. Null drops it.
  bool setContext(std::shared_ptr<GlContext> context);
  const std::shared_ptr<GlContext>& context() const { return glContext; }
  bool hasUsableContext() const { return glContext != nullptr; }
  // Makes the view's context current; false when the view has none or EGL refuses.
  bool makeContextCurrent() const;

 protected:
  // Runs once the event that changed the view's size is done (several size
  // changes in one event give one layout), when the layer has its new
  // drawable size: subclasses re-create their framebuffers and draw here.
  // What the event set up after the size change (a screen's appearance
  // loading textures) is in the first frame.
  virtual void layoutSubviews();

  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void updateDrawableSize();
  void setNeedsLayout();

  std::shared_ptr<GlLayer> glLayer;
  std::shared_ptr<GlContext> glContext;
  bool layoutPending = false;
};

}  // namespace platform
