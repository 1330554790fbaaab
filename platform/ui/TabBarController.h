#pragma once
// Tabs along a 49-point bar at the bottom of the view; the selected tab's
// view fills the rest. Tapping a tab shows it (viewWillAppear once).
#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform {

class TabBar;

class TabBarController : public ViewController {
  Q_OBJECT

 public:
  static constexpr double kTabBarHeight = 49.0;

  TabBarController();
  ~TabBarController() override;

  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                          bool animated = false);
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }

  int selectedIndex() const { return selectedIndex_; }
  void setSelectedIndex(int index);
  ViewController* selectedViewController() const;

  void beginAppearance(bool animated) override;

 protected:
  void loadView() override;

 private:
  friend class TabBar;
  void select(int index, bool appearing);

  std::vector<std::shared_ptr<ViewController>> tabs_;
  int selectedIndex_ = -1;
  TabBar* tabBar_ = nullptr;
};

}  // namespace platform
