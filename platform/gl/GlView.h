#pragma once
// A view whose content is rendered with OpenGL ES: it owns a GlLayer of its
// size in pixels and shows the frame presented last into that layer.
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

 protected:
  // Runs after the view's size changed, when the layer has its new drawable
  // size: subclasses re-create their framebuffers and draw here.
  virtual void layoutSubviews();

  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void updateDrawableSize();

  std::shared_ptr<GlLayer> glLayer;
};

}  // namespace platform
