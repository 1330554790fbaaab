/*
 * Keeps a stack of view controllers and shows the view of the last one inside a container view,
 * sliding between screens on request. A change of the stack first ends any running slide with
 * finishTransition(), then alters stack_ and calls showTop(), which places the new top and hides
 * or animates what it replaces. Popped controllers travel in the slide's end callback and reach
 * release() only when it runs, so their views last as long as the movement. Mouse and touch input
 * is swallowed meanwhile.
 */
#include "platform/ui/NavigationController.h"

#include <QApplication>
#include <QEasingCurve>
#include <QEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/TextField.h"

namespace platform {

namespace {

// Shared by all navigation controllers; at 0, the lowest value the setter stores, screens change
// without a slide.
double slideSeconds = 0.3;

// Swallows touches while any navigation controller slides.
class TransitionInputBlocker : public QObject {
 public:
  static TransitionInputBlocker& instance() {
    // Made on first use and never deleted. showTop() asks for it only when there is an application
    // object to install the filter on.
    static auto* blocker = [] {
      auto* made = new TransitionInputBlocker();
      if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(made);
      return made;
    }();
    return *blocker;
  }
  // A count rather than a flag, because slides of several navigation controllers can overlap.
  int running = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (running > 0) {
      switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
          return true;
        default:
          break;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

void hideAndDetach(ViewController& controller) {
  // Asking for view() would load it just to hide it.
  if (!controller.isViewLoaded()) return;
  View* view = controller.view();
  view->hide();
  view->removeFromSuperview();
}

}  // namespace

void NavigationController::setTransitionDuration(double seconds) {
  slideSeconds = std::max(0.0, seconds);
}

double NavigationController::transitionDuration() { return slideSeconds; }

NavigationController::NavigationController() = default;

NavigationController::NavigationController(std::shared_ptr<ViewController> rootViewController) {
  // The root's view loads when the navigation controller's view does.
  if (rootViewController) {
    rootViewController->setParentViewController(this);
    stack_.push_back(std::move(rootViewController));
  }
}

NavigationController::~NavigationController() {
  // The end callback uses the stack and the container, and lowers the blocker's count, so it must
  // run while both still exist.
  finishTransition();
  // Screens go before the container view that holds theirs.
  while (!stack_.empty()) {
    // Another owner may keep the controller alive; it must not go on pointing to this parent.
    stack_.back()->setParentViewController(nullptr);
    stack_.pop_back();
  }
}

void NavigationController::loadView() {
  auto* container = new View(Rect(0, 0, Window::kWidth, Window::kHeight));
  setView(container);
  // showTop() asks for view(), so the container has to be set before. The top is not told that it
  // appears; beginAppearance() does that.
  showTop(false, false);
}

ViewController* NavigationController::topViewController() const {
  return stack_.empty() ? nullptr : stack_.back().get();
}

ViewController* NavigationController::visibleViewController() const {
  ViewController* visible = topViewController();
  while (visible && visible->modalViewController()) visible = visible->modalViewController();
  return visible;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool /*animated*/) {
  navigationBarHidden_ = hidden;
}

bool NavigationController::isInTransition() const { return !transition_.isNull(); }

void NavigationController::finishTransition() {
  if (transition_) {
    QAbstractAnimation* running = transition_;
    // Cleared before stop(), so that a finished signal raised by it no longer matches in the
    // handler and cannot re-enter here.
    transition_.clear();
    running->stop();
    running->deleteLater();
  }
  if (transitionEnd_) {
    // Moved out before the call, so that the callback runs once even if it leads back here.
    auto end = std::move(transitionEnd_);
    transitionEnd_ = nullptr;
    end();
  }
}

// Call this after stack_ has changed. `leaving` holds the controllers already taken off the stack,
// and `appearing` says whether the new top is to be told that it appears.
void NavigationController::showTop(bool animated, bool appearing, Slide slide,
                                   std::vector<std::shared_ptr<ViewController>> leaving) {
  View* container = view();
  ViewController* top = topViewController();
  // Covered and leaving screens give up the keyboard.
  for (std::size_t i = 0; i + 1 < stack_.size(); ++i) {
    if (stack_[i]->isViewLoaded()) TextField::resignFirstRespondersIn(stack_[i]->view());
  }
  for (auto& controller : leaving) {
    if (controller->isViewLoaded()) TextField::resignFirstRespondersIn(controller->view());
  }
  // What is on screen now, before the new top is put in place.
  QPointer<View> previous;
  // Popping from A, B, C to A leaves B and C; B was hidden when C covered it, so C is the one to
  // slide out.
  for (auto& controller : leaving) {
    if (controller->isViewLoaded() && controller->view()->isVisible())
      previous = controller->view();
  }
  for (std::size_t i = 0; i + 1 < stack_.size(); ++i) {
    if (!stack_[i]->isViewLoaded()) continue;
    View* lower = stack_[i]->view();
    // On a push, the screen just below the new top stays visible for now: with three on the stack,
    // that is index 1. Other lower screens are hidden at once.
    if (!previous && lower->isVisible() && slide == Slide::Forward && i + 2 == stack_.size())
      previous = lower;
    else
      lower->hide();
  }
  if (!top) return;
  View* topView = top->view();  // loads it (viewDidLoad) now
  topView->setFrame(container->bounds());
  topView->setAutoresizingMask(View::AutoresizingFlexibleWidth | View::AutoresizingFlexibleHeight);
  container->addSubview(topView);
  topView->show();
  // When this controller is not on screen, its own beginAppearance() tells the top later.
  if (appearing && isViewVisible()) top->beginAppearance(animated);

  const bool slides = animated && slide != Slide::None && slideSeconds > 0 && previous &&
                      previous != topView && isViewVisible() && QCoreApplication::instance();
  // Runs at once without a slide, otherwise at its end. It holds the popped controllers until
  // then, and the QPointer covers an old view deleted in the meantime.
  auto finish = [previousView = previous, leaving = std::move(leaving), this]() mutable {
    if (previousView &&
        previousView != (topViewController() ? topViewController()->view() : nullptr)) {
      previousView->hide();
    }
    if (ViewController* shown = topViewController(); shown && shown->isViewLoaded()) {
      // Also puts the new screen in its final place when the slide was cut short.
      shown->view()->setFrame(view()->bounds());
    }
    release(std::move(leaving));
  };
  if (!slides) {
    finish();
    return;
  }
  // Slide: the new screen comes in from the right (forward) or the left
  // (back), the old one leaves the other way.
  const int width = int(container->bounds().width());
  // In a container 320 wide, a push brings the new view from x 320 to 0 and sends the old one to
  // -320; going back swaps the signs.
  const int direction = slide == Slide::Forward ? 1 : -1;
  auto* group = new QParallelAnimationGroup(this);
  auto addMove = [group](QWidget* widget, QPoint from, QPoint to) {
    auto* move = new QPropertyAnimation(widget, "pos", group);
    move->setStartValue(from);
    move->setEndValue(to);
    move->setDuration(int(slideSeconds * 1000));
    move->setEasingCurve(QEasingCurve::OutCubic);
    group->addAnimation(move);
  };
  addMove(topView, QPoint(direction * width, 0), QPoint(0, 0));
  addMove(previous, QPoint(0, 0), QPoint(-direction * width, 0));
  // The view was already shown at its final place, so it is moved to its starting point before the
  // animation runs.
  topView->move(direction * width, 0);
  previous->raise();
  topView->raise();
  TransitionInputBlocker& blocker = TransitionInputBlocker::instance();
  // Paired with the decrement in the callback below; without that, input would stay blocked
  // throughout the application.
  ++blocker.running;
  transitionEnd_ = [finish = std::move(finish), &blocker, previousView = previous]() mutable {
    --blocker.running;
    if (previousView) previousView->move(0, 0);
    finish();
  };
  transition_ = group;
  connect(group, &QAbstractAnimation::finished, this, [this, group] {
    // A group that was cut short is no longer transition_, so a late signal from it cannot end a
    // newer slide.
    if (transition_ == group) finishTransition();
  });
  group->start(QAbstractAnimation::DeleteWhenStopped);
}

void NavigationController::release(std::vector<std::shared_ptr<ViewController>> removed) {
  for (auto& controller : removed) {
    hideAndDetach(*controller);
    controller->setParentViewController(nullptr);
    // The pop may come from a handler of this very controller, so the reference is held until that
    // event is over.
    releaseAfterCurrentEvent(std::move(controller));
  }
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller,
                                              bool animated) {
  if (!controller) return;
  if (std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) {
    logLine("a screen is pushed that is already on the navigation stack");
    return;
  }
  // Must precede the change of the stack, because the end callback looks up the current top.
  finishTransition();
  controller->setParentViewController(this);
  stack_.push_back(std::move(controller));
  showTop(animated, true, Slide::Forward);
}

ViewController* NavigationController::popViewControllerAnimated(bool animated) {
  // The root screen is never popped.
  if (stack_.size() <= 1) return nullptr;
  finishTransition();
  std::shared_ptr<ViewController> popped = stack_.back();
  stack_.pop_back();
  ViewController* result = popped.get();
  std::vector<std::shared_ptr<ViewController>> leaving;
  leaving.push_back(std::move(popped));
  showTop(animated, true, Slide::Back, std::move(leaving));
  // The pointer does not own the controller: the slide or the deferred release may hold the last
  // reference, so it is not to be kept for later.
  return result;
}

void NavigationController::popToRootViewControllerAnimated(bool animated) {
  if (stack_.size() <= 1) return;
  finishTransition();
  std::vector<std::shared_ptr<ViewController>> removed(stack_.begin() + 1, stack_.end());
  stack_.resize(1);
  showTop(animated, true, Slide::Back, std::move(removed));
}

void NavigationController::popToViewController(ViewController* controller, bool animated) {
  auto found = std::find_if(stack_.begin(), stack_.end(),
                            [controller](const auto& entry) { return entry.get() == controller; });
  // Nothing to do when the controller is not on the stack or is already the top.
  if (found == stack_.end() || found + 1 == stack_.end()) return;
  finishTransition();
  // Popping to B from A, B, C, D takes out C and D; they are copied first so that erasing does not
  // destroy them.
  std::vector<std::shared_ptr<ViewController>> removed(found + 1, stack_.end());
  stack_.erase(found + 1, stack_.end());
  showTop(animated, true, Slide::Back, std::move(removed));
}

void NavigationController::setViewControllers(
    std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
  finishTransition();
  ViewController* oldTop = topViewController();
  std::vector<std::shared_ptr<ViewController>> removed;
  // Going from A, B, C to A, C, D releases only B. This comparison must come before the loop
  // below, which moves the pointers out of `controllers`.
  for (auto& old : stack_) {
    if (std::find(controllers.begin(), controllers.end(), old) == controllers.end())
      removed.push_back(old);
  }
  stack_.clear();
  for (auto& controller : controllers) {
    // Null entries and repeats are dropped; the first occurrence keeps its place.
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end())
      continue;
    controller->setParentViewController(this);
    stack_.push_back(std::move(controller));
  }
  release(std::move(removed));
  // A top that stays the same is not told again that it appears.
  showTop(animated, topViewController() != oldTop);
}

void NavigationController::beginAppearance(bool animated) {
  view();  // the top screen's view is in place before it appears
  ViewController::beginAppearance(animated);
  if (ViewController* top = topViewController()) top->beginAppearance(animated);
}

}  // namespace platform
