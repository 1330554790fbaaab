#pragma once
// A button with stretchable background images for its normal and pressed
// looks and fixed title colours. Made only from layout files: its look is set
// up once the layout has loaded it (layoutDidLoad), from the two image names
// set by then (in the layout file, or by a subclass's constructor). Setting a
// name afterwards changes nothing that is shown.
#include <QString>

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controls/Button.h"

class CustomUIButton : public platform::Button {
  Q_OBJECT
  // For layout files: the image names, read when the layout has loaded the button.
  Q_PROPERTY(QString normalImageFilename READ normalImageFilename WRITE setNormalImageFilename)
  Q_PROPERTY(QString pressedImageFilename READ pressedImageFilename WRITE setPressedImageFilename)

 public:
  static constexpr const char* kDefaultNormalImageFilename = "BlackUIButton.png";
  static constexpr const char* kDefaultPressedImageFilename = "BlackUIButtonPressed.png";
  // The image's column and row after the caps stretch; the rest keeps its size.
  static constexpr int kLeftCapWidth = 20;
  static constexpr int kTopCapHeight = 20;
  // Title colours of the normal, highlighted and disabled states.
  static constexpr platform::Color kTitleColor = platform::Color::rgba(0, 0.804, 1, 1);
  static constexpr platform::Color kHighlightedTitleColor = platform::Color::rgba(0, 0.804, 1, 1);
  static constexpr platform::Color kDisabledTitleColor = platform::Color::rgba(0, 0.402, 0.5, 1);

  explicit CustomUIButton(QWidget* parent = nullptr);
  ~CustomUIButton() override;

  // Names of the two images in the resource folder (copied when set).
  QString normalImageFilename() const { return normalImageFilename_; }
  void setNormalImageFilename(const QString& fileName);
  QString pressedImageFilename() const { return pressedImageFilename_; }
  void setPressedImageFilename(const QString& fileName);

  // The stretchable background images of the normal and the pressed look;
  // null until the layout has loaded the button (or when a file is missing).
  const platform::Image& normalImage() const { return normalImage_; }
  const platform::Image& pressedImage() const { return pressedImage_; }

 protected:
  // The set-up: loads the images not yet loaded (default names for names not
  // set), makes them stretchable, and sets the backgrounds and title colours.
  void layoutDidLoad() override;

 private:
  platform::Image normalImage_;
  platform::Image pressedImage_;
  QString normalImageFilename_;
  QString pressedImageFilename_;
};
