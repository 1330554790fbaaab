#pragma once
// Shows one platform image, scaled as its content mode says. Image views take
// no touches; they go to the superview.
#include <QString>

#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

namespace platform {

class ImageView : public View {
  Q_OBJECT
  Q_PROPERTY(QString imageName READ imageName WRITE setImageName)
  Q_PROPERTY(int contentMode READ contentModeValue WRITE setContentMode)

 public:
  enum class ContentMode { ScaleToFill = 0, ScaleAspectFit = 1, ScaleAspectFill = 2, Center = 4 };

  explicit ImageView(QWidget* parent = nullptr);
  // The view takes the image's size.
  explicit ImageView(const Image& image, QWidget* parent = nullptr);
  ~ImageView() override;

  Image image() const { return image_; }
  void setImage(const Image& image);

  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode);

  // Layout-file forms: a named image of the resources, the mode's number.
  QString imageName() const { return imageName_; }
  void setImageName(const QString& fileName);
  int contentModeValue() const { return static_cast<int>(contentMode_); }
  void setContentMode(int mode) { setContentMode(static_cast<ContentMode>(mode)); }

  // Where the image is drawn, in the view's coordinates.
  Rect imageRect() const;

 protected:
  void drawRect(DrawingContext& context, const Rect& rect) override;

 private:
  Image image_;
  QString imageName_;
  ContentMode contentMode_ = ContentMode::ScaleToFill;
};

}  // namespace platform
