#pragma once
// The layer's view: a QWidget with the geometry, look and touch handling the
// screens expect. Geometry is in points (Qt's logical pixels); frames may be
// fractional and are rounded for Qt's integer geometry. Every view has a
// (QWidget* parent = nullptr) constructor so layout files can create it.
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Touch.h"

namespace platform {

class DrawingContext;
class ViewController;

class View : public QWidget, public Responder {
  Q_OBJECT

 public:
  // How a view follows its superview's size changes.
  enum Autoresizing : unsigned {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1u << 0,
    AutoresizingFlexibleWidth = 1u << 1,
    AutoresizingFlexibleRightMargin = 1u << 2,
    AutoresizingFlexibleTopMargin = 1u << 3,
    AutoresizingFlexibleHeight = 1u << 4,
    AutoresizingFlexibleBottomMargin = 1u << 5,
  };

  explicit View(QWidget* parent = nullptr);
  explicit View(const Rect& frame, QWidget* parent = nullptr);
  ~View() override;

  // Frame in the superview's coordinates; bounds in the view's own.
  Rect frame() const;
  void setFrame(const Rect& frame);
  Rect bounds() const;
  Point center() const;
  void setCenter(const Point& center);

  double alpha() const { return alpha_; }
  void setAlpha(double alpha);  // 0 to 1; below 0.01 the view takes no touches

  // Hidden views neither draw nor take touches (QWidget::setHidden / isHidden).

  // A subclass that overrides setBackgroundColor(const Color&) adds
  // `using View::setBackgroundColor;` so layout files can still set it.
  Color backgroundColor() const { return backgroundColor_; }
  virtual void setBackgroundColor(const Color& color);  // default clear
  void setBackgroundColor(const QColor& color);         // for layout files

  bool isOpaque() const { return opaque_; }
  virtual void setOpaque(bool opaque);  // a hint only

  // Recorded; Qt always clips a view's subviews to its bounds.
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }

  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled);

  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }

  // Asks for drawRect at the next paint (never draws immediately).
  void setNeedsDisplay();
  void setNeedsDisplayInRect(const Rect& rect);
  // How many redraws have been asked for so far (either call above), so that
  // tests can tell whether a change asked for one.
  int displayRequestCount() const { return displayRequestCount_; }

  // Subviews: the last added is drawn on top.
  void addSubview(View* view);
  void insertSubviewAtIndex(View* view, int index);
  void removeFromSuperview();  // the view is then owned by the caller
  View* superview() const;
  std::vector<View*> subviews() const;

  // The controller whose root view this is (nullptr for other views).
  ViewController* viewController() const { return viewController_; }

  Point convertPointToView(const Point& point, const QWidget* view) const;

  Responder* nextResponder() const override;

 protected:
  // Custom drawing, in the view's own coordinates (origin top left, y
  // downward). The background colour is already filled. `rect` is the area
  // to redraw.
  virtual void drawRect(DrawingContext& context, const Rect& rect);

  // Sent once to every view a layout file made, when the whole layout is set
  // up (properties, subviews and connections), before the loading
  // controller's viewDidLoad: views finish their own set-up here.
  virtual void layoutDidLoad() {}

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  friend class ViewController;
  friend void finishLayout(QWidget* root);
  void deliverTouch(TouchPhase phase, QPointF windowLocation, int tapCount);
  void applyFrameToWidget();
  void resizeSubviewsIfNeeded();
  void updateTouchTransparency();

  Rect frame_;
  double alpha_ = 1.0;
  Color backgroundColor_ = Color::clear();
  bool opaque_ = false;
  bool clipsToBounds_ = false;
  bool userInteractionEnabled_ = true;
  int tag_ = 0;
  int displayRequestCount_ = 0;
  unsigned autoresizingMask_ = AutoresizingNone;
  QSize laidOutSize_;
  bool touching_ = false;
  QPointF lastTouchWindowLocation_;
  ViewController* viewController_ = nullptr;
};

}  // namespace platform
