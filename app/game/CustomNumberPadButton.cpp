/*
 * Gives a button two stretched backgrounds and a normal title colour that follows a flag. The flag
 * may be set before or after the layout loads: the setter colours the title at once, and
 * layoutDidLoad chooses from the flag again, so neither order loses the state.
 */
#include "app/game/CustomNumberPadButton.h"

CustomNumberPadButton::CustomNumberPadButton(QWidget* parent) : Button(parent) {}

CustomNumberPadButton::~CustomNumberPadButton() = default;

void CustomNumberPadButton::setIsInAlternativeState(bool alternative) {
  if (alternative == isInAlternativeState_) return;
  isInAlternativeState_ = alternative;
  setTitleColor(alternative ? kAlternativeTitleColor : kTitleColor, StateNormal);
  setNeedsDisplay();
}

void CustomNumberPadButton::layoutDidLoad() {
  Button::layoutDidLoad();
  if (!normalImage_) {
    const platform::Image image = platform::Image::named(kNormalImageFilename);
    // A missing file leaves the member null, so another layoutDidLoad would try again.
    if (image) normalImage_ = image.stretchable(kLeftCapWidth, kTopCapHeight);
  }
  if (!pressedImage_) {
    const platform::Image image = platform::Image::named(kPressedImageFilename);
    if (image) pressedImage_ = image.stretchable(kLeftCapWidth, kTopCapHeight);
  }
  setBackgroundImage(normalImage_, StateNormal);
  setBackgroundImage(pressedImage_, StateHighlighted);
  setTitleColor(isInAlternativeState_ ? kAlternativeTitleColor : kTitleColor, StateNormal);
  setTitleColor(kHighlightedTitleColor, StateHighlighted);
  setTitleColor(kDisabledTitleColor, StateDisabled);
}
