#pragma once
// A stack of screens, each filling the navigation controller's view (no
// navigation bar is drawn; screens bring their own back buttons). The stack
// owns its screens; a popped screen is released after the current event has
// been handled, never inside it. Pushing loads the pushed view at once, and
// works before the window is shown. Animated pushes and pops slide the
// screens sideways; touches are ignored while they slide.
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QAbstractAnimation;

#include "platform/ui/ViewController.h"

namespace platform {

class NavigationController : public ViewController {
  Q_OBJECT

 public:
  NavigationController();
  explicit NavigationController(std::shared_ptr<ViewController> rootViewController);
  ~NavigationController() override;

  void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
  // Returns the popped screen (alive until the current event ends), or
  // nullptr when only the root is left.
  ViewController* popViewControllerAnimated(bool animated);
  void popToRootViewControllerAnimated(bool animated);
  void popToViewController(ViewController* controller, bool animated);
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
  ViewController* topViewController() const;
  // The top screen, or the modal screen presented over it.
  ViewController* visibleViewController() const;

  // Recorded only: the bar is never drawn.
  bool isNavigationBarHidden() const { return navigationBarHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated = false);

  void beginAppearance(bool animated) override;

  // A slide is running.
  bool isInTransition() const;
  // Slides take this long; 0 turns them off (the test harness does).
  static void setTransitionDuration(double seconds);
  static double transitionDuration();

 protected:
  void loadView() override;

 private:
  enum class Slide { None, Forward, Back };
  void showTop(bool animated, bool appearing, Slide slide = Slide::None,
               std::vector<std::shared_ptr<ViewController>> leaving = {});
  void release(std::vector<std::shared_ptr<ViewController>> removed);
  void finishTransition();

  std::vector<std::shared_ptr<ViewController>> stack_;
  bool navigationBarHidden_ = true;
  QPointer<QAbstractAnimation> transition_;
  std::function<void()> transitionEnd_;
};

}  // namespace platform
