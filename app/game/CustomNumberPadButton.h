#pragma once
// A digit button of the game screen's number pad. Its alternative state shows
// that the digit is pencilled into the selected cell: only the normal title
// colour changes (to green); the pressed and disabled looks stay. Made only
// from layout files; the look is set up once the layout has loaded it.
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controls/Button.h"

class CustomNumberPadButton : public platform::Button {
  Q_OBJECT

 public:
  static constexpr const char* kNormalImageFilename = "GreyButtonSmall.png";
  static constexpr const char* kPressedImageFilename = "BlueButtonSmall.png";
  static constexpr int kLeftCapWidth = 12;
  static constexpr int kTopCapHeight = 12;
  // Title colours of the normal, highlighted and disabled states, and the
  // normal state's colour in the alternative state.
  static constexpr platform::Color kTitleColor =
      platform::Color::rgba(33.0 / 255.0, 86.0 / 255.0, 103.0 / 255.0, 1);
  static constexpr platform::Color kHighlightedTitleColor = platform::Color::rgba(0, 0, 0, 1);
  static constexpr platform::Color kDisabledTitleColor = platform::Color::rgba(0.3, 0.3, 0.3, 1);
  static constexpr platform::Color kAlternativeTitleColor = platform::Color::rgba(0, 0.75, 0, 1);

  explicit CustomNumberPadButton(QWidget* parent = nullptr);
  ~CustomNumberPadButton() override;

  // Off when the button is made.
  bool isInAlternativeState() const { return isInAlternativeState_; }
  // Nothing when `alternative` is the current state; otherwise stores it, sets
  // the normal title colour (green, or back to the ordinary colour) and redraws.
  void setIsInAlternativeState(bool alternative);

  // The stretchable background images of the normal and the pressed look;
  // null until the layout has loaded the button (or when a file is missing).
  const platform::Image& normalImage() const { return normalImage_; }
  const platform::Image& pressedImage() const { return pressedImage_; }

 protected:
  // The set-up: loads and stretches the two images, sets the backgrounds and
  // the title colours.
  void layoutDidLoad() override;

 private:
  platform::Image normalImage_;
  platform::Image pressedImage_;
  bool isInAlternativeState_ = false;
};
