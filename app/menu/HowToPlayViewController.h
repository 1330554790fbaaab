/*
 * Declares a page that inherits its scrolling and differs from its siblings in layout and content
 * height.
 */
#pragma once
// An information page (see InfoScrollPageViewController), content 820 points high.
#include "app/menu/InfoScrollPageViewController.h"
#include "ui_HowToPlayViewController.h"

class HowToPlayViewController : public InfoScrollPageViewController {
  Q_OBJECT

 public:
  static constexpr const char* kLayoutName = "HowToPlayViewController";
  static constexpr platform::Size kContentSize{320, 820};

  HowToPlayViewController();
  ~HowToPlayViewController() override;

 protected:
  void loadView() override;
  // Call it after loadView, since the pointer is taken from form_.
  platform::ScrollView* scrollerOutlet() const override;

 private:
  Ui::HowToPlayViewController form_;
};
