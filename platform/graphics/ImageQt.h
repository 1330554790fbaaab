#pragma once
// Qt-side access to platform images, for the layer's own use.
#include <QImage>

#include "platform/graphics/Image.h"

namespace platform {

// The stored pixels (orientation not applied); shares the image's pixels.
QImage storedQImage(const Image& image);
// The picture as displayed: orientation applied.
QImage displayQImage(const Image& image);
// An image over a copy of `image` (converted to a 32-bit format when needed).
Image imageFromQImage(const QImage& image, ImageOrientation orientation = ImageOrientation::Up);

}  // namespace platform
