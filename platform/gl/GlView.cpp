/*
 * Shows frames rendered with OpenGL ES in a Qt widget. A present on the layer calls the handler
 * set in the constructor, which schedules a repaint, and paintEvent() draws the latest frame
 * stretched over the widget. A resize updates the layer's size in pixels at once and queues one
 * layoutSubviews() call, so subclasses see the new size when they run.
 */
#include "platform/gl/GlView.h"

#include <QImage>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <cmath>

#include "platform/foundation/Log.h"

namespace platform {

GlView::GlView(QWidget* parent) : View(parent), glLayer(std::make_shared<GlLayer>()) {
  QPointer<GlView> view(this);
  // Presents happen on the main thread, where the view lives.
  glLayer->setPresentHandler([view] {
    if (!view.isNull()) view->update();
  });
  updateDrawableSize();
}

GlView::GlView(const Rect& frame, QWidget* parent) : GlView(parent) { setFrame(frame); }

// The layer is shared and can outlive the view, so the handler is taken off it.
GlView::~GlView() { glLayer->setPresentHandler(nullptr); }

void GlView::layoutSubviews() {}

bool GlView::setContext(std::shared_ptr<GlContext> context) {
  glContext = nullptr;
  if (!context) return false;
  if (!GlContext::setCurrentContext(context)) {
    logLine("the view's OpenGL ES context cannot be made current");
    return false;
  }
  glContext = std::move(context);
  return true;
}

bool GlView::makeContextCurrent() const {
  return glContext != nullptr && GlContext::setCurrentContext(glContext);
}

void GlView::updateDrawableSize() {
  double scale = devicePixelRatioF();
  // A view 101 units wide at a scale of 1.5 gives 151.5, which rounds to 152 pixels.
  glLayer->setDrawableSize(static_cast<int>(std::lround(width() * scale)),
                           static_cast<int>(std::lround(height() * scale)));
}

void GlView::resizeEvent(QResizeEvent* event) {
  View::resizeEvent(event);
  updateDrawableSize();
  setNeedsLayout();
}

void GlView::setNeedsLayout() {
  if (layoutPending) return;
  layoutPending = true;
  // Qt drops the call when the view is destroyed before it runs.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the call, so a size change made inside layoutSubviews() queues another
        // layout.
        layoutPending = false;
        layoutSubviews();
      },
      Qt::QueuedConnection);
}

void GlView::paintEvent(QPaintEvent* event) {
  std::shared_ptr<const GlLayer::Frame> frame = glLayer->presentedFrame();
  if (!frame || frame->width <= 0 || frame->height <= 0) {
    View::paintEvent(event);
    return;
  }
  // The frame stays alive for the painting; the image only borrows its pixels.
  QImage image(frame->rgba.data(), frame->width, frame->height, frame->width * 4,
               QImage::Format_RGBA8888);
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(rect()), image);
}

}  // namespace platform
