#pragma once
// A scroll view: its subviews are its content, laid out in content
// coordinates over an area of `contentSize`; dragging or the mouse wheel
// moves the content within the view's bounds, never past its edges. While
// scrolling, an indicator shows where the visible part lies.
#include <QTimer>

#include "platform/ui/View.h"

namespace platform {

class ScrollIndicator;

class ScrollView : public View {
  Q_OBJECT

 public:
  enum class IndicatorStyle { Default = 0, Black = 1, White = 2 };

  explicit ScrollView(QWidget* parent = nullptr);
  explicit ScrollView(const Rect& frame, QWidget* parent = nullptr);
  ~ScrollView() override;

  Size contentSize() const { return contentSize_; }
  void setContentSize(const Size& size);

  // The content point shown at the view's top left.
  Point contentOffset() const { return contentOffset_; }
  // Clamped so that the content covers the view where it can.
  void setContentOffset(const Point& offset, bool animated = false);

  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }

  IndicatorStyle indicatorStyle() const { return indicatorStyle_; }
  void setIndicatorStyle(IndicatorStyle style);

  // Whether a drag is moving the content now.
  bool isDragging() const { return dragging_; }

 protected:
  // Called after the offset changed; the default moves the subviews.
  virtual void contentOffsetDidChange(const Point& previousOffset);
  Point clampedOffset(const Point& offset) const;

  // Drags scroll; a touch that does not move is handled by the
  // default responder behaviour (nothing).
  void touchesBegan(const Touches& touches) override;
  void touchesMoved(const Touches& touches) override;
  void touchesEnded(const Touches& touches) override;
  void touchesCancelled(const Touches& touches) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  // Distance a touch must move before it counts as a drag.
  static constexpr double kDragThreshold = 6.0;

 private:
  void showIndicator();
  void placeIndicator();

  Size contentSize_;
  Point contentOffset_;
  bool scrollEnabled_ = true;
  IndicatorStyle indicatorStyle_ = IndicatorStyle::Default;
  ScrollIndicator* indicator_ = nullptr;
  QTimer indicatorHideTimer_;
  bool tracking_ = false;
  bool dragging_ = false;
  Point touchStart_;
  Point offsetAtTouchStart_;
};

}  // namespace platform
