#include "app/menu/InfoScrollPageViewController.h"

#include "app/AudioPlayer.h"
#include "app/TandriGUIAppDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/controls/ScrollView.h"

InfoScrollPageViewController::InfoScrollPageViewController(platform::Size contentSize)
    : contentSize_(contentSize) {}

InfoScrollPageViewController::~InfoScrollPageViewController() = default;

platform::ScrollView* InfoScrollPageViewController::scroller() {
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
  if (TandriGUIAppDelegate* delegate = TandriGUIAppDelegate::shared()) {
    if (delegate->buttonClickPlayer() != nullptr) delegate->buttonClickPlayer()->playSound();
  }
  if (navigationController() != nullptr) navigationController()->popViewControllerAnimated(true);
}
