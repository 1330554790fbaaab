/*
 * Builds a white, window-sized view that draws a title and, below it, the notice text declared in
 * the header.
 */
#include "app/PlaceholderRootViewController.h"

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Window.h"

namespace {

class NoticeView : public platform::View {
 public:
  NoticeView()
      : platform::View(platform::Rect{0, 0, platform::Window::kWidth, platform::Window::kHeight}) {
    setBackgroundColor(platform::Color::whiteColor());
  }

 protected:
  void drawRect(platform::DrawingContext& context, const platform::Rect& /*rect*/) override {
    context.setFillColor(platform::Color::black());
    // The title's rectangle spans y 150 to 190 and the notice's starts at 200, which leaves a gap
    // of 10. Both start at x 20 and are 280 wide, so the centred texts share one axis.
    context.drawTextInRect("Sudoku Velmora", platform::Rect{20, 150, 280, 40},
                           platform::Font::named("Helvetica-Bold", 24),
                           platform::LineBreakMode::WordWrap, platform::TextAlignment::Center);
    context.drawTextInRect(PlaceholderRootViewController::notice, platform::Rect{20, 200, 280, 200},
                           platform::Font::named("Helvetica", 15),
                           platform::LineBreakMode::WordWrap, platform::TextAlignment::Center);
  }
};

}  // namespace

void PlaceholderRootViewController::loadView() { setView(new NoticeView()); }
