#pragma once
// A CustomUIButton with the images of a left-hand navigation bar button (a
// back button); otherwise set up exactly as CustomUIButton.
#include "app/game/CustomUIButton.h"

class CustomNavBarButtonLeft : public CustomUIButton {
  Q_OBJECT

 public:
  static constexpr const char* kNormalImageFilename = "NavBarButtonLeft.png";
  static constexpr const char* kPressedImageFilename = "NavBarButtonLeftPressed.png";

  // Sets the two image names; the layout's set-up then loads them.
  explicit CustomNavBarButtonLeft(QWidget* parent = nullptr);
  ~CustomNavBarButtonLeft() override;
};
