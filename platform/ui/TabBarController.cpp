/*
 * Shows one of several screens above a bar that draws the tabs and picks one by touch. A touch
 * ending on the bar goes to setSelectedIndex, which drops bad or unchanged indexes and passes the
 * rest to select; that swaps the visible view and repaints the bar. The bar keeps no tab state of
 * its own: it reads the owner's list and index whenever it paints or is touched. The bar exists
 * once loadView has run, so select asks for view() before touching tabBar_.
 */
#include "platform/ui/TabBarController.h"

#include <algorithm>

#include "platform/graphics/DrawingContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace platform {

// The bar of tab items: an image above a title per tab, the selected one lit.
class TabBar : public View {
 public:
  explicit TabBar(TabBarController* owner) : owner_(owner) {}

 protected:
  void drawRect(DrawingContext& context, const Rect& /*rect*/) override {
    const Rect area = bounds();
    context.setFillColor(Color::white(0.1));
    context.fillRect(area);
    const auto& tabs = owner_->viewControllers();
    if (tabs.empty()) return;
    // Kept fractional so that the cells fill the bar exactly: 320 points and 3 tabs give 106.67
    // each, and touchesEnded divides by the same width.
    const double itemWidth = area.width() / double(tabs.size());
    for (std::size_t i = 0; i < tabs.size(); ++i) {
      const Rect item(itemWidth * double(i) + 2, 2, itemWidth - 4, area.height() - 4);
      const bool selected = int(i) == owner_->selectedIndex();
      if (selected) {
        context.setFillColor(Color::white(0.25));
        context.fillRect(item);
      }
      const TabBarItem& tab = tabs[i]->tabBarItem();
      if (!tab.image.isNull()) {
        const Size size = tab.image.size();
        // Shrinks to fit 30 by 30 but never enlarges; the inner max avoids dividing by zero. A 60
        // by 40 image gets 0.5, becomes 30 by 20 and is drawn at y 9.
        const double scale =
            std::min({1.0, 30.0 / std::max(1.0, size.width), 30.0 / std::max(1.0, size.height)});
        const double w = size.width * scale;
        const double h = size.height * scale;
        context.drawImage(tab.image, Rect(item.midX() - w / 2.0, 4 + (30 - h) / 2.0, w, h));
      }
      context.setFillColor(selected ? Color::whiteColor() : Color::white(0.6));
      context.drawTextInRect(tab.title, Rect(item.minX(), 34, item.width(), 14),
                             Font::boldSystemFont(10), LineBreakMode::TruncateTail,
                             TextAlignment::Center);
    }
  }

  // The empty overrides stop these touches here; the defaults would pass them on to the views and
  // controllers behind the bar.
  void touchesBegan(const Touches& /*touches*/) override {}
  void touchesMoved(const Touches& /*touches*/) override {}
  void touchesCancelled(const Touches& /*touches*/) override {}
  void touchesEnded(const Touches& touches) override {
    const auto count = owner_->viewControllers().size();
    if (touches.empty() || count == 0) return;
    const Point location = touches.front().locationInView(this);
    if (!bounds().contains(location)) return;
    // With 320 points and 3 tabs, x 250 gives 2.34 and so tab 2. The clamp keeps a rounding result
    // at the far edge inside the list.
    const int index =
        std::clamp(int(location.x / (bounds().width() / double(count))), 0, int(count) - 1);
    owner_->setSelectedIndex(index);
  }

 private:
  TabBarController* owner_;
};

TabBarController::TabBarController() = default;

TabBarController::~TabBarController() {
  // Tabs are shared and may outlive this controller, so their parent pointer is cleared before
  // they are let go.
  for (auto& tab : tabs_) tab->setParentViewController(nullptr);
  tabs_.clear();
}

void TabBarController::loadView() {
  auto* root = new View(Rect(0, 0, Window::kWidth, Window::kHeight));
  tabBar_ = new TabBar(this);
  tabBar_->setParent(root);
  tabBar_->setFrame(Rect(0, Window::kHeight - kTabBarHeight, Window::kWidth, kTabBarHeight));
  // A root 30 points taller moves the bar down by 30 and leaves its height at 49.
  tabBar_->setAutoresizingMask(View::AutoresizingFlexibleWidth |
                               View::AutoresizingFlexibleTopMargin);
  setView(root);
}

ViewController* TabBarController::selectedViewController() const {
  if (selectedIndex_ < 0 || std::size_t(selectedIndex_) >= tabs_.size()) return nullptr;
  return tabs_[std::size_t(selectedIndex_)].get();
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                          bool /*animated*/) {
  // This pass must come before the one below, which moves the pointers out of the new list. Tabs
  // found in both lists keep their views and parent.
  for (auto& old : tabs_) {
    if (std::find(controllers.begin(), controllers.end(), old) != controllers.end()) continue;
    if (old->isViewLoaded()) {
      old->view()->hide();
      old->view()->removeFromSuperview();
    }
    old->setParentViewController(nullptr);
    // The change may come from a handler inside the old tab, so it must live until that handler
    // returns.
    releaseAfterCurrentEvent(old);
  }
  tabs_.clear();
  for (auto& controller : controllers) {
    // Null entries and repeats are dropped, so indexes count the tabs kept, not the entries passed
    // in.
    if (!controller || std::find(tabs_.begin(), tabs_.end(), controller) != tabs_.end()) continue;
    controller->setParentViewController(this);
    tabs_.push_back(std::move(controller));
  }
  // An index from the old list could name a different tab in the new one; -1 makes
  // selectedViewController return nullptr until select runs.
  selectedIndex_ = -1;
  if (!tabs_.empty()) select(0, true);
  if (tabBar_) tabBar_->update();
}

void TabBarController::setSelectedIndex(int index) {
  // Choosing the selected tab again ends here, so it gets no second viewWillAppear.
  if (index < 0 || std::size_t(index) >= tabs_.size() || index == selectedIndex_) return;
  select(index, true);
}

void TabBarController::select(int index, bool appearing) {
  View* root = view();
  if (ViewController* old = selectedViewController(); old && old->isViewLoaded())
    old->view()->hide();
  selectedIndex_ = index;
  ViewController* tab = selectedViewController();
  View* tabView = tab->view();
  tabView->setFrame(Rect(0, 0, root->bounds().width(), root->bounds().height() - kTabBarHeight));
  tabView->setAutoresizingMask(View::AutoresizingFlexibleWidth | View::AutoresizingFlexibleHeight);
  root->addSubview(tabView);
  tabView->show();
  // addSubview has just raised the tab's view, so the bar is put back on top.
  tabBar_->raise();
  tabBar_->update();
  // When this controller is off screen the tab is not told yet; beginAppearance passes the news on
  // later.
  if (appearing && isViewVisible()) tab->beginAppearance(false);
}

void TabBarController::beginAppearance(bool animated) {
  ViewController::beginAppearance(animated);
  if (ViewController* tab = selectedViewController()) tab->beginAppearance(animated);
}

}  // namespace platform
