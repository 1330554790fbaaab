/*
 * Declares a page whose scrolling and back button come from the base class, leaving it the layout
 * and size.
 */
#pragma once
// An information page (see InfoScrollPageViewController), content 570 points high.
#include "app/menu/InfoScrollPageViewController.h"
#include "ui_CaptureTipsViewController.h"

class CaptureTipsViewController : public InfoScrollPageViewController {
  Q_OBJECT

 public:
  static constexpr const char* kLayoutName = "CaptureTipsViewController";
  static constexpr platform::Size kContentSize{320, 570};

  CaptureTipsViewController();
  ~CaptureTipsViewController() override;

 protected:
  void loadView() override;
  // The outlet belongs to form_, which loadView has to fill first.
  platform::ScrollView* scrollerOutlet() const override;

 private:
  Ui::CaptureTipsViewController form_;
};
