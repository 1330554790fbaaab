#pragma once
// The turning spinner. It is hidden while stopped (unless told otherwise)
// and takes no touches.
#include <QTimer>

#include "platform/ui/View.h"

namespace platform {

class ActivityIndicatorView : public View {
  Q_OBJECT
  Q_PROPERTY(int activityIndicatorViewStyle READ styleValue WRITE setActivityIndicatorViewStyle)

 public:
  enum class Style { WhiteLarge = 0, White = 1, Gray = 2 };

  explicit ActivityIndicatorView(QWidget* parent = nullptr);
  explicit ActivityIndicatorView(Style style, QWidget* parent = nullptr);
  ~ActivityIndicatorView() override;

  Style style() const { return style_; }
  // Also sets the size: 37x37 points for WhiteLarge, 20x20 otherwise.
  void setStyle(Style style);
  int styleValue() const { return static_cast<int>(style_); }
  void setActivityIndicatorViewStyle(int style) { setStyle(static_cast<Style>(style)); }

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }

  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);

 protected:
  void drawRect(DrawingContext& context, const Rect& rect) override;

 private:
  Style style_ = Style::White;
  bool animating_ = false;
  bool hidesWhenStopped_ = true;
  int step_ = 0;
  QTimer stepTimer_;
};

}  // namespace platform
