/*
 * Draws a button from per-state titles, title colours and background images held in separate maps
 * keyed by the state bits. The current... getters first look for a value stored under the exact
 * current state, then let lookupState reduce a combination to one state, whose lookup falls back
 * to the normal state's value or a built-in default. The setters for stored values only record
 * them and ask for a repaint; drawRect resolves everything afresh, background first and title over
 * it. A state without an image of its own gets a faded or darkened version of the image that was
 * found.
 */
#include "platform/ui/controls/Button.h"

#include <QImage>
#include <QPainter>
#include <QtMath>

#include "platform/graphics/DrawingContext.h"

namespace platform {
namespace {

constexpr Color kCustomTitleColor = Color::whiteColor();
constexpr Color kRoundedRectTitleColor = Color::rgba(0.196, 0.310, 0.522);
constexpr Color kRoundedRectHighlightedTitleColor = Color::whiteColor();
constexpr Color kRoundedRectDisabledTitleColor = Color::rgba(0.56, 0.58, 0.62);
constexpr double kRoundedRectCornerRadius = 9.0;
constexpr double kHighlightDarkening = 0.35;  // black drawn over an image with no highlighted look
constexpr double kDisabledImageOpacity = 0.5;

template <class Value>
const Value* valueForState(const std::map<unsigned, Value>& values, unsigned state) {
  auto found = values.find(state);
  return found == values.end() ? nullptr : &found->second;
}

}  // namespace

Button::Button(QWidget* parent) : Button(ButtonType::Custom, parent) {}

Button::Button(ButtonType type, QWidget* parent) : Control(parent) { setButtonType(type); }

Button::~Button() = default;

void Button::setButtonType(ButtonType type) {
  buttonType_ = type;
  setNeedsDisplay();
}

void Button::setTitle(const QString& title, unsigned state) {
  titles_[state] = title;
  setNeedsDisplay();
}

QString Button::titleForState(unsigned state) const {
  if (const QString* title = valueForState(titles_, state)) return *title;
  if (const QString* title = valueForState(titles_, StateNormal)) return *title;
  return {};
}

void Button::setTitleColor(const Color& color, unsigned state) {
  titleColors_[state] = color;
  setNeedsDisplay();
}

// The rounded type's built-in disabled and highlighted colours come before a normal colour set by
// the caller. With only a red normal colour set, a highlighted RoundedRect button answers white
// and a highlighted Custom one answers red. Disabled is tested first, so it wins when both bits
// are set.
Color Button::titleColorForState(unsigned state) const {
  if (const Color* color = valueForState(titleColors_, state)) return *color;
  if (buttonType_ == ButtonType::RoundedRect && (state & StateDisabled)) {
    return kRoundedRectDisabledTitleColor;
  }
  if (buttonType_ == ButtonType::RoundedRect && (state & StateHighlighted)) {
    return kRoundedRectHighlightedTitleColor;
  }
  if (const Color* color = valueForState(titleColors_, StateNormal)) return *color;
  return buttonType_ == ButtonType::RoundedRect ? kRoundedRectTitleColor : kCustomTitleColor;
}

void Button::setBackgroundImage(const Image& image, unsigned state) {
  backgroundImages_[state] = image;
  // A directly set image no longer matches the file name recorded for that state, so the name is
  // dropped.
  backgroundImageNames_.erase(state);
  setNeedsDisplay();
}

Image Button::backgroundImageForState(unsigned state) const {
  if (const Image* image = valueForState(backgroundImages_, state)) return *image;
  if (const Image* image = valueForState(backgroundImages_, StateNormal)) return *image;
  return {};
}

// An entry for the exact combination in any one of the three maps makes that combination apply.
// Otherwise a single bit is chosen in the order disabled, highlighted, selected: disabled plus
// selected, with nothing stored for the pair, gives StateDisabled.
unsigned Button::lookupState() const {
  const unsigned now = state();
  if (titles_.count(now) || titleColors_.count(now) || backgroundImages_.count(now)) return now;
  if (now & StateDisabled) return StateDisabled;
  if (now & StateHighlighted) return StateHighlighted;
  if (now & StateSelected) return StateSelected;
  return StateNormal;
}

QString Button::currentTitle() const {
  const unsigned now = state();
  if (const QString* title = valueForState(titles_, now)) return *title;
  return titleForState(lookupState());
}

Color Button::currentTitleColor() const {
  const unsigned now = state();
  if (const Color* color = valueForState(titleColors_, now)) return *color;
  return titleColorForState(lookupState());
}

Image Button::currentBackgroundImage() const {
  const unsigned now = state();
  if (const Image* image = valueForState(backgroundImages_, now)) return *image;
  return backgroundImageForState(lookupState());
}

Font Button::titleFont() const {
  if (hasTitleFont_) return titleFont_;
  // A font the layout file set, else the button's default.
  return testAttribute(Qt::WA_SetFont) ? Font::fromQFont(font())
                                       : Font::boldSystemFont(kDefaultPointSize);
}

void Button::setTitleFont(const Font& font) {
  titleFont_ = font;
  hasTitleFont_ = true;
  setNeedsDisplay();
}

QColor Button::titleQColor() const { return toQColor(titleColorForState(StateNormal)); }

void Button::setTitleColor(const QColor& color) { setTitleColor(fromQColor(color), StateNormal); }

QString Button::backgroundImageName() const {
  auto found = backgroundImageNames_.find(StateNormal);
  return found == backgroundImageNames_.end() ? QString() : found->second;
}

QString Button::highlightedBackgroundImageName() const {
  auto found = backgroundImageNames_.find(StateHighlighted);
  return found == backgroundImageNames_.end() ? QString() : found->second;
}

void Button::setBackgroundImageName(const QString& fileName) {
  // setBackgroundImage erases the state's recorded name, so the name has to be stored after this
  // call. The highlighted form below keeps the same order.
  setBackgroundImage(Image::named(fileName.toStdString()), StateNormal);
  backgroundImageNames_[StateNormal] = fileName;
}

void Button::setHighlightedBackgroundImageName(const QString& fileName) {
  setBackgroundImage(Image::named(fileName.toStdString()), StateHighlighted);
  backgroundImageNames_[StateHighlighted] = fileName;
}

void Button::drawRoundedRectBackground(DrawingContext& context) const {
  QPainter& painter = context.painter();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The one-unit pen is centred on the path, so the box is pulled in by half a unit to keep the
  // whole outline within the bounds. A button 100 wide has its outline path from 0.5 to 99.5.
  const QRectF box =
      QRectF(0, 0, bounds().width(), bounds().height()).adjusted(0.5, 0.5, -0.5, -0.5);
  const bool highlighted = isHighlighted();
  painter.setPen(QPen(QColor::fromRgbF(0.56f, 0.58f, 0.62f), 1.0));
  painter.setBrush(highlighted ? QColor::fromRgbF(0.02f, 0.45f, 0.93f) : QColor(Qt::white));
  painter.drawRoundedRect(box, kRoundedRectCornerRadius, kRoundedRectCornerRadius);
  painter.restore();
}

// `ownImage` says the image was stored for exactly the current state, so it is drawn unchanged.
// Plain normal and plain selected are drawn unchanged too; of the rest, disabled fades and takes
// precedence over the highlighted darkening.
void Button::drawBackgroundImage(DrawingContext& context, const Image& image, bool ownImage) const {
  const Rect area(0, 0, bounds().width(), bounds().height());
  const unsigned now = state();
  if (ownImage || now == StateNormal || now == StateSelected) {
    context.drawImage(image, area);
    return;
  }
  QPainter& painter = context.painter();
  if (now & StateDisabled) {
    // Saved and restored so that the reduced opacity does not carry over to the title drawn
    // afterwards.
    painter.save();
    painter.setOpacity(kDisabledImageOpacity);
    context.drawImage(image, area);
    painter.restore();
    return;
  }
  // Highlighted without a look of its own: the normal image, darkened.
  const qreal ratio = devicePixelRatioF();
  // The darkening is done on a separate transparent layer because SourceAtop paints only where the
  // destination already has content. Straight on the widget it would also blacken what lies behind
  // the image's transparent parts. The layer is sized in device pixels, rounded up: 101 units at
  // ratio 1.25 make 127 pixels.
  QImage layer(QSize(qCeil(area.width() * ratio), qCeil(area.height() * ratio)),
               QImage::Format_ARGB32_Premultiplied);
  layer.setDevicePixelRatio(ratio);
  layer.fill(Qt::transparent);
  {
    QPainter layerPainter(&layer);
    DrawingContext layerContext(layerPainter);
    layerContext.drawImage(image, area);
    layerPainter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    layerPainter.fillRect(QRectF(0, 0, area.width(), area.height()),
                          QColor::fromRgbF(0, 0, 0, kHighlightDarkening));
  }
  painter.drawImage(QPointF(0, 0), layer);
}

void Button::drawRect(DrawingContext& context, const Rect& /*rect*/) {
  const unsigned now = state();
  const Image image = currentBackgroundImage();
  if (image) {
    // The flag looks at the exact state only. A highlighted button with just a normal image passes
    // false and gets the darkened look.
    drawBackgroundImage(context, image, valueForState(backgroundImages_, now) != nullptr);
  } else if (buttonType_ == ButtonType::RoundedRect) {
    drawRoundedRectBackground(context);
  }

  const QString title = currentTitle();
  if (title.isEmpty()) return;
  const Font font = titleFont();
  const Size available{bounds().width(), 0.0};
  const Size measured = context.measureText(title, font, available, LineBreakMode::WordWrap);
  // Centres the measured block both ways: text measuring 60 by 18 in a 100 by 40 button starts at
  // (20, 11).
  const Rect titleRect((bounds().width() - measured.width) / 2.0,
                       (bounds().height() - measured.height) / 2.0, measured.width,
                       measured.height);
  context.saveState();
  context.setFillColor(currentTitleColor());
  context.drawTextInRect(title, titleRect, font, LineBreakMode::WordWrap, TextAlignment::Center);
  context.restoreState();
}

}  // namespace platform
