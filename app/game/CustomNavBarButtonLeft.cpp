/*
 * Names its images in the constructor, before layoutDidLoad would fill in the default names.
 */
#include "app/game/CustomNavBarButtonLeft.h"

CustomNavBarButtonLeft::CustomNavBarButtonLeft(QWidget* parent) : CustomUIButton(parent) {
  setNormalImageFilename(kNormalImageFilename);
  setPressedImageFilename(kPressedImageFilename);
}

CustomNavBarButtonLeft::~CustomNavBarButtonLeft() = default;
