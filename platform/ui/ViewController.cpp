/*
 * Ties a screen's view to its controller, creates that view on first use and manages one modal
 * screen per controller. The view() method runs loadView and then viewDidLoad; the view holds a
 * plain pointer back to its controller, which is kept in step whenever the view is replaced or
 * deleted. Presenting puts the modal view into the key window; dismissing takes down everything
 * stacked above, defers the release and tells the screen underneath that it appears again.
 */
#include "platform/ui/ViewController.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/TextField.h"

namespace platform {

ViewController::ViewController() = default;

ViewController::~ViewController() {
  if (modal_) {
    // The modal screen is shared and may live on elsewhere, so its plain pointer to this
    // controller must be cleared.
    modal_->presenter_ = nullptr;
    modal_.reset();
  }
  if (view_) {
    // Cut before the delete, so that nothing running while the view is torn down reaches this
    // half-destroyed controller.
    view_->viewController_ = nullptr;
    delete view_.data();
  }
}

View* ViewController::view() {
  // While loadView runs, a nested call returns whatever is set so far, possibly nullptr, instead
  // of loading again.
  if (view_ || loadingView_) return view_.data();
  loadingView_ = true;
  loadView();
  if (!view_) setView(new View(Rect(0, 0, Window::kWidth, Window::kHeight)));
  loadingView_ = false;
  // Runs with the view set and the flag cleared, so viewDidLoad may call view() freely.
  viewDidLoad();
  return view_.data();
}

void ViewController::setView(View* view) {
  if (view_ == view) return;
  if (view_) {
    view_->viewController_ = nullptr;
    // The old view may be handling an event right now, so it is deleted later from the event loop.
    view_->deleteLater();
  }
  view_ = view;
  if (view) view->viewController_ = this;
}

void ViewController::loadView() { setView(new View(Rect(0, 0, Window::kWidth, Window::kHeight))); }

void ViewController::prepareLayoutRoot(View* root) { root->viewController_ = this; }

void ViewController::setTitle(const QString& title) {
  // The navigation and tab items take the same text, replacing titles set on them earlier.
  title_ = title;
  navigationItem_.title = title;
  tabBarItem_.title = title;
}

NavigationController* ViewController::navigationController() const {
  // The search starts at the parent, so a navigation controller does not find itself; the nearest
  // match wins.
  for (ViewController* parent = parent_; parent; parent = parent->parent_) {
    if (auto* navigation = dynamic_cast<NavigationController*>(parent)) return navigation;
  }
  return nullptr;
}

TabBarController* ViewController::tabBarController() const {
  for (ViewController* parent = parent_; parent; parent = parent->parent_) {
    if (auto* tabs = dynamic_cast<TabBarController*>(parent)) return tabs;
  }
  return nullptr;
}

void ViewController::presentModalViewController(std::shared_ptr<ViewController> controller,
                                                bool animated) {
  if (!controller || controller.get() == this) return;
  if (modal_) {
    logLine("a modal screen is already presented; the new one is not shown");
    return;
  }
  Window* window = Window::keyWindow();
  if (!window) {
    logLine("no window to present a modal screen in");
    return;
  }
  controller->presenter_ = this;
  modal_ = std::move(controller);
  View* view = modal_->view();
  view->setFrame(Rect(0, 0, Window::kWidth, Window::kHeight));
  // Appears (viewWillAppear) now, or when the window is shown.
  window->addSubview(view);
  // What the modal screen covers gives up the keyboard.
  TextField::resignFirstRespondersIn(window, view);
  (void)animated;
}

void ViewController::dismissModalViewControllerAnimated(bool animated) {
  if (!modal_) {
    // A controller presenting nothing passes the request to its presenter, so a modal screen can
    // dismiss itself. If A presents B and B presents C, the call on C removes C, and so does the
    // call on B.
    if (presenter_) presenter_->dismissModalViewControllerAnimated(animated);
    return;
  }
  // Moving the pointer out empties modal_ first, so a new modal screen can be presented while the
  // rest of this method runs.
  std::shared_ptr<ViewController> dismissed = std::move(modal_);
  // Screens presented above it go with it.
  for (ViewController* above = dismissed.get(); above; above = above->modal_.get()) {
    if (above->view_) {
      TextField::resignFirstRespondersIn(above->view_);
      above->view_->hide();
      above->view_->removeFromSuperview();
    }
  }
  dismissed->presenter_ = nullptr;
  // The call often comes from a control inside the dismissed screen, which must stay alive until
  // its handler returns.
  releaseAfterCurrentEvent(std::move(dismissed));
  presentedControllerDismissed();
  (void)animated;
}

void ViewController::presentedControllerDismissed() {
  // The screen shown again is the visible leaf of the outermost container.
  ViewController* root = this;
  while (root->parent_) root = root->parent_;
  // Starting at the outermost container lets overrides such as the tab bar controller's pass the
  // appearance down to the screen in view.
  if (root->isViewVisible()) root->beginAppearance(false);
}

bool ViewController::isViewVisible() const {
  return view_ && view_->isVisible() && qobject_cast<Window*>(view_->window()) != nullptr;
}

Responder* ViewController::nextResponder() const {
  if (!view_) return nullptr;
  // Starts above the controller's own root view; starting at that view would send touches round in
  // a circle.
  for (QWidget* widget = view_->parentWidget(); widget; widget = widget->parentWidget()) {
    if (auto* view = qobject_cast<View*>(widget)) return view;
  }
  return nullptr;
}

void ViewController::beginAppearance(bool animated) { viewWillAppear(animated); }

}  // namespace platform
