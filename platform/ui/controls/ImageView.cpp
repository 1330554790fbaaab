/*
 * Draws one image at the rectangle that imageRect derives from the content mode. The setters store
 * their value and request a redraw; the rectangle is not cached but worked out from the current
 * bounds on each draw, so it follows a resize.
 */
#include "platform/ui/controls/ImageView.h"

#include <algorithm>

#include "platform/graphics/DrawingContext.h"

namespace platform {

ImageView::ImageView(QWidget* parent) : View(parent) { setUserInteractionEnabled(false); }

ImageView::ImageView(const Image& image, QWidget* parent) : ImageView(parent) {
  setImage(image);
  const Size size = image.size();
  setFrame(Rect(0, 0, size.width, size.height));
}

ImageView::~ImageView() = default;

void ImageView::setImage(const Image& image) {
  image_ = image;
  imageName_.clear();
  setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode mode) {
  contentMode_ = mode;
  setNeedsDisplay();
}

void ImageView::setImageName(const QString& fileName) {
  setImage(Image::named(fileName.toStdString()));
  // Has to come after setImage, which clears the name.
  imageName_ = fileName;
}

Rect ImageView::imageRect() const {
  const Rect area(0, 0, bounds().width(), bounds().height());
  const Size size = image_.size();
  // Also keeps the divisions below from dividing by zero.
  if (size.width <= 0.0 || size.height <= 0.0) return area;
  switch (contentMode_) {
    case ContentMode::ScaleToFill:
      return area;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
      // A 200x100 image in a 100x100 view gives across 0.5 and down 1.0. Fit takes 0.5 and draws
      // 100x50 at y = 25; fill takes 1.0 and draws 200x100 at x = -50, reaching past both sides.
      const double across = area.width() / size.width;
      const double down = area.height() / size.height;
      const double scale = contentMode_ == ContentMode::ScaleAspectFit ? std::min(across, down)
                                                                       : std::max(across, down);
      const double width = size.width * scale;
      const double height = size.height * scale;
      return Rect((area.width() - width) / 2.0, (area.height() - height) / 2.0, width, height);
    }
    case ContentMode::Center:
      return Rect((area.width() - size.width) / 2.0, (area.height() - size.height) / 2.0,
                  size.width, size.height);
  }
  return area;
}

void ImageView::drawRect(DrawingContext& context, const Rect& /*rect*/) {
  if (image_) context.drawImage(image_, imageRect());
}

}  // namespace platform
