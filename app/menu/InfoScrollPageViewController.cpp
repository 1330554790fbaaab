/*
 * Gives the information pages their common scrolling and their way back, using the scroll view and
 * content size that each derived page provides.
 */
#include "app/menu/InfoScrollPageViewController.h"

#include "app/TandriGUIAppDelegate.h"
#include "app/Utils.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/controls/ScrollView.h"

InfoScrollPageViewController::InfoScrollPageViewController(platform::Size contentSize)
    : contentSize_(contentSize) {}

InfoScrollPageViewController::~InfoScrollPageViewController() = default;

platform::ScrollView* InfoScrollPageViewController::scroller() {
  // Called for its side effect: it loads the layout, and before that scrollerOutlet has no scroll
  // view to return.
  view();
  return scrollerOutlet();
}

void InfoScrollPageViewController::viewDidLoad() {
  platform::ScrollView* scrollView = scrollerOutlet();
  scrollView->setContentSize(contentSize_);
  scrollView->setScrollEnabled(true);
  scrollView->setIndicatorStyle(platform::ScrollView::IndicatorStyle::White);
}

void InfoScrollPageViewController::returnToMenu(platform::Control* /*sender*/) {
  Utils::playButtonClick(TandriGUIAppDelegate::shared());
  if (navigationController() != nullptr) navigationController()->popViewControllerAnimated(true);
}
