#pragma once
// A page of the information page: fixed content in a scroll view and a back
// button that returns to the information page. Each page brings its layout
// (with the outlets `scroller` and `backButton`) and its content size.
#include "platform/graphics/Geometry.h"
#include "platform/ui/ViewController.h"

namespace platform {
class Control;
class ScrollView;
}  // namespace platform

class InfoScrollPageViewController : public platform::ViewController {
  Q_OBJECT

 public:
  static constexpr int kPortraitOrientation = 1;

  ~InfoScrollPageViewController() override;

  platform::Size contentSize() const { return contentSize_; }
  // The layout's scroll view (loads the view).
  platform::ScrollView* scroller();
  bool shouldAutorotateToInterfaceOrientation(int orientation) const {
    return orientation == kPortraitOrientation;
  }

 protected:
  explicit InfoScrollPageViewController(platform::Size contentSize);
  virtual platform::ScrollView* scrollerOutlet() const = 0;
  // The scroller gets the page's content size, scrolling and white indicators.
  void viewDidLoad() override;

 private slots:
  void returnToMenu(platform::Control* sender);

 private:
  platform::Size contentSize_;
};
