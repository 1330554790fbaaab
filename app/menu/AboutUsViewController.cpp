/*
 * Hands this page's content size, layout and scroll view to the scrolling base class, which does
 * the rest.
 */
#include "app/menu/AboutUsViewController.h"

AboutUsViewController::AboutUsViewController() : InfoScrollPageViewController(kContentSize) {}

AboutUsViewController::~AboutUsViewController() = default;

void AboutUsViewController::loadView() { loadViewFromLayout(form_); }

platform::ScrollView* AboutUsViewController::scrollerOutlet() const { return form_.scroller; }
