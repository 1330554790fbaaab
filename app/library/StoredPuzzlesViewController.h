#pragma once
// One tab of the puzzle library: a title bar with the back button over the
// list of one difficulty's stored puzzles. The library is a tab bar of four
// of them, difficulties 0 to 3, pushed onto the main navigation stack.
#include <memory>

#include "platform/ui/ViewController.h"
#include "ui_StoredPuzzlesViewController.h"

namespace platform {
class Control;
class TabBarController;
}  // namespace platform

class StoredPuzzlesTableViewController;

class StoredPuzzlesViewController : public platform::ViewController {
  Q_OBJECT

 public:
  static constexpr double kTitleBarHeight = 44.0;
  static constexpr double kListHeight = 367.0;

  // initWithDifficulty: the tab with its title, tab icon and list; its view
  // is loaded.
  static std::shared_ptr<StoredPuzzlesViewController> initWithDifficulty(int difficulty);
  // The library: a tab bar of the tabs of difficulties 0, 1, 2 and 3.
  static std::shared_ptr<platform::TabBarController> makeLibraryTabBarController();
  // The tab icon of a difficulty; "" for any other value.
  static const char* tabIconName(int difficulty);

  ~StoredPuzzlesViewController() override;

  int difficulty() const { return difficulty_; }
  StoredPuzzlesTableViewController* tableViewController() const {
    return tableViewController_.get();
  }
  const Ui::StoredPuzzlesViewController& outlets() const { return form_; }

 protected:
  void initialise() override;
  void loadView() override;
  // Sets the title label's text.
  void viewDidLoad() override;

 private slots:
  // Back to the screen under the library.
  void returnToPreviousScreen(platform::Control* sender);

 private:
  friend class platform::ViewController;
  explicit StoredPuzzlesViewController(int difficulty);

  Ui::StoredPuzzlesViewController form_;
  std::shared_ptr<StoredPuzzlesTableViewController> tableViewController_;
  int difficulty_ = 0;
};
