/*
 * Declares a scrolling page that adds just a layout and a content size to its base class.
 */
#pragma once
// An information page (see InfoScrollPageViewController), content 480 points high.
#include "app/menu/InfoScrollPageViewController.h"
#include "ui_AboutUsViewController.h"

class AboutUsViewController : public InfoScrollPageViewController {
  Q_OBJECT

 public:
  static constexpr const char* kLayoutName = "AboutUsViewController";
  static constexpr platform::Size kContentSize{320, 480};

  AboutUsViewController();
  ~AboutUsViewController() override;

 protected:
  void loadView() override;
  // Points into form_, so it is usable only after loadView has run.
  platform::ScrollView* scrollerOutlet() const override;

 private:
  Ui::AboutUsViewController form_;
};
