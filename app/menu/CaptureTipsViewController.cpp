/*
 * Supplies the base class with this page's content size, its layout and the scroll view found in
 * that layout.
 */
#include "app/menu/CaptureTipsViewController.h"

CaptureTipsViewController::CaptureTipsViewController()
    : InfoScrollPageViewController(kContentSize) {}

CaptureTipsViewController::~CaptureTipsViewController() = default;

void CaptureTipsViewController::loadView() { loadViewFromLayout(form_); }

platform::ScrollView* CaptureTipsViewController::scrollerOutlet() const { return form_.scroller; }
