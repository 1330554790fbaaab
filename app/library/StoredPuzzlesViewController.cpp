/*
 * Builds the library's tab bar and the screen inside each tab. makeLibraryTabBarController creates
 * one screen per difficulty, and initialise gives a screen its titles, its icon and a
 * StoredPuzzlesTableViewController, whose view is placed under the title bar. The back button acts
 * on the stack that holds the tab bar, so the whole library closes at once, whichever tab is
 * showing.
 */
#include "app/library/StoredPuzzlesViewController.h"

#include <QString>

#include "app/TandriGUIAppDelegate.h"
#include "app/Utils.h"
#include "app/library/StoredPuzzlesTableViewController.h"
#include "platform/graphics/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/TableView.h"

StoredPuzzlesViewController::StoredPuzzlesViewController(int difficulty)
    : difficulty_(difficulty) {}

StoredPuzzlesViewController::~StoredPuzzlesViewController() = default;

std::shared_ptr<StoredPuzzlesViewController> StoredPuzzlesViewController::initWithDifficulty(
    int difficulty) {
  // The constructor is private and just stores the difficulty; create reaches it through the
  // friend declaration in the class.
  return create<StoredPuzzlesViewController>(difficulty);
}

std::shared_ptr<platform::TabBarController>
StoredPuzzlesViewController::makeLibraryTabBarController() {
  std::vector<std::shared_ptr<platform::ViewController>> tabs;
  for (int difficulty = 0; difficulty <= 3; ++difficulty)
    tabs.push_back(initWithDifficulty(difficulty));
  auto tabBar = std::make_shared<platform::TabBarController>();
  tabBar->setViewControllers(std::move(tabs));
  return tabBar;
}

const char* StoredPuzzlesViewController::tabIconName(int difficulty) {
  switch (difficulty) {
    case 0:
      return "EasyDifficultyIcon.png";
    case 1:
      return "MediumDifficultyIcon.png";
    case 2:
      return "HardDifficultyIcon.png";
    case 3:
      return "ExtremeDifficultyIcon.png";
    default:
      return "";
  }
}

void StoredPuzzlesViewController::initialise() {
  const QString name =
      QString::fromStdString(Utils::getDifficultyNameFromDifficultyIndex(difficulty_));
  setTitle(name);
  navigationItem().title = QStringLiteral("%1 Puzzles").arg(name);
  // A difficulty outside 0 to 3 has no icon name and leaves the tab's image as it was.
  if (*tabIconName(difficulty_) != '\0')
    tabBarItem().image = platform::Image::named(tabIconName(difficulty_));

  // The member keeps the list controller alive; the screen's view receives nothing but a raw
  // pointer to the list.
  tableViewController_ = std::make_shared<StoredPuzzlesTableViewController>(difficulty_);
  platform::View* list = tableViewController_->view();
  // The list covers the heights from 44 to 411, directly below the title bar.
  list->setFrame(platform::Rect(0, kTitleBarHeight, platform::Window::kWidth, kListHeight));
  view()->addSubview(list);
}

void StoredPuzzlesViewController::loadView() { loadViewFromLayout(form_); }

void StoredPuzzlesViewController::viewDidLoad() {
  form_.titleLabel->setText(
      QStringLiteral("Library - %1")
          .arg(QString::fromStdString(Utils::getDifficultyNameFromDifficultyIndex(difficulty_))));
}

void StoredPuzzlesViewController::returnToPreviousScreen(platform::Control* /*sender*/) {
  Utils::playButtonClick(TandriGUIAppDelegate::shared());
  platform::TabBarController* tabBar = tabBarController();
  if (tabBar != nullptr && tabBar->navigationController() != nullptr)
    tabBar->navigationController()->popViewControllerAnimated(true);
}
