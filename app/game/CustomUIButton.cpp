/*
 * Loads two images by name and installs them as the backgrounds of the normal and highlighted
 * states. The name setters just store a string; the loading waits for layoutDidLoad, so a subclass
 * or layout file can choose the names first.
 */
#include "app/game/CustomUIButton.h"

namespace {

// The named image, stretchable around the caps; null when the file is missing
// (Image::named logs it).
platform::Image stretchableImage(const QString& fileName, int leftCapWidth, int topCapHeight) {
  const platform::Image image = platform::Image::named(fileName.toStdString());
  // A null image is handed back as it is, without asking it for a stretchable copy.
  return image ? image.stretchable(leftCapWidth, topCapHeight) : image;
}

}  // namespace

CustomUIButton::CustomUIButton(QWidget* parent) : Button(parent) {}

CustomUIButton::~CustomUIButton() = default;

void CustomUIButton::setNormalImageFilename(const QString& fileName) {
  normalImageFilename_ = fileName;
}

void CustomUIButton::setPressedImageFilename(const QString& fileName) {
  pressedImageFilename_ = fileName;
}

void CustomUIButton::layoutDidLoad() {
  Button::layoutDidLoad();
  // An image already loaded is kept, even if its name has changed since.
  if (!normalImage_) {
    // The default is stored, so the getter reports it from here on.
    if (normalImageFilename_.isEmpty()) normalImageFilename_ = kDefaultNormalImageFilename;
    normalImage_ = stretchableImage(normalImageFilename_, kLeftCapWidth, kTopCapHeight);
  }
  if (!pressedImage_) {
    if (pressedImageFilename_.isEmpty()) pressedImageFilename_ = kDefaultPressedImageFilename;
    pressedImage_ = stretchableImage(pressedImageFilename_, kLeftCapWidth, kTopCapHeight);
  }
  setBackgroundImage(normalImage_, StateNormal);
  setBackgroundImage(pressedImage_, StateHighlighted);
  setTitleColor(kTitleColor, StateNormal);
  setTitleColor(kHighlightedTitleColor, StateHighlighted);
  setTitleColor(kDisabledTitleColor, StateDisabled);
}
