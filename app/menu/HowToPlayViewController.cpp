/*
 * Connects this page's layout and content size to the scrolling behaviour that it inherits from
 * its base class.
 */
#include "app/menu/HowToPlayViewController.h"

HowToPlayViewController::HowToPlayViewController() : InfoScrollPageViewController(kContentSize) {}

HowToPlayViewController::~HowToPlayViewController() = default;

void HowToPlayViewController::loadView() { loadViewFromLayout(form_); }

platform::ScrollView* HowToPlayViewController::scrollerOutlet() const { return form_.scroller; }
