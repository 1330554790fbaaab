/*
 * Records when screens load, appear and are destroyed as they are pushed, popped, presented, put
 * into tabs or left under an alert. Recording screens write into the journal of a Scene, which
 * otherwise keeps only weak references to them, so the containers alone decide how long they live.
 * The table test prepares a scene, clears the journal, acts, and compares twice: before and after
 * events are processed, because a popped screen is destroyed only in the second phase. The later
 * tests cover ownership by the stack, answering alerts by title, and tabs that load their view
 * while being made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/testing/AppHarness.h"

namespace {

using platform::NavigationController;
using platform::TabBarController;
using platform::ViewController;
using Journal = std::vector<std::string>;

class RecordingController : public ViewController {
 public:
  RecordingController(std::string name, Journal& journal)
      : name_(std::move(name)), journal_(journal) {}
  // Destruction goes into the journal too, which shows at what moment the last owner let go.
  ~RecordingController() override { journal_.push_back(name_ + " destroyed"); }

 protected:
  void viewDidLoad() override { journal_.push_back(name_ + " load"); }
  void viewWillAppear(bool) override { journal_.push_back(name_ + " appear"); }

 private:
  std::string name_;
  Journal& journal_;
};

struct Scene {
  Journal journal;  // outlives the screens, which write into it when they go
  platform::testing::AppHarness harness;
  std::shared_ptr<NavigationController> navigation;
  std::map<std::string, std::weak_ptr<ViewController>> screens;

  // The returned pointer is the only strong reference, so a caller that neither keeps it nor
  // passes it on loses the screen at once.
  std::shared_ptr<ViewController> make(const std::string& name) {
    auto screen = std::make_shared<RecordingController>(name, journal);
    screens[name] = screen;
    return screen;
  }
  // Gives null once the screen is gone, and also for a name that was never made. The pointer owns
  // nothing.
  ViewController* screen(const std::string& name) { return screens[name].lock().get(); }

  // A window showing a navigation controller rooted at A.
  void show() { navigation = attach(make("A")); }
  std::shared_ptr<NavigationController> attach(std::shared_ptr<ViewController> root) {
    harness.startWithRoot(std::move(root));
    // The empty deleter makes this a handle without ownership: the harness's controller can sit in
    // the same member as one a case made itself, and dropping the handle deletes nothing.
    return std::shared_ptr<NavigationController>(harness.navigationController(),
                                                 [](NavigationController*) {});
  }
};

// Both lists are compared in full, so an empty `afterwards` demands that nothing more is sent.
struct Case {
  const char* name;
  std::function<void(Scene&)> setUp;
  std::function<void(Scene&)> act;
  Journal expected;         // what `act` sends, before the event ends
  Journal afterwards = {};  // what follows once the event has been handled
};

TEST(Lifecycle, EachAppearanceSendsViewWillAppearExactlyOnce) {
  const Case cases[] = {
      {"window attachment", [](Scene&) {}, [](Scene& s) { s.show(); }, {"A load", "A appear"}},
      {"push",
       [](Scene& s) { s.show(); },
       [](Scene& s) { s.navigation->pushViewController(s.make("B"), true); },
       {"B load", "B appear"}},
      {"pop",
       [](Scene& s) {
         s.show();
         s.navigation->pushViewController(s.make("B"), true);
       },
       [](Scene& s) { s.navigation->popViewControllerAnimated(true); },
       {"A appear"},
       {"B destroyed"}},
      {"pop to root",
       [](Scene& s) {
         // B and C leave in one step. A appears once, and B, though it lies between them, must not
         // appear on the way.
         s.show();
         s.navigation->pushViewController(s.make("B"), true);
         s.navigation->pushViewController(s.make("C"), true);
       },
       [](Scene& s) { s.navigation->popToRootViewControllerAnimated(true); },
       {"A appear"},
       {"B destroyed", "C destroyed"}},
      {"modal presentation",
       [](Scene& s) {
         s.show();
         s.navigation->pushViewController(s.make("B"), true);
       },
       [](Scene& s) { s.screen("B")->presentModalViewController(s.make("M"), true); },
       {"M load", "M appear"}},
      {"modal dismissal by the presented screen",
       [](Scene& s) {
         // M is asked to dismiss itself; B, which presented it, then appears again without a
         // second load.
         s.show();
         s.navigation->pushViewController(s.make("B"), true);
         s.screen("B")->presentModalViewController(s.make("M"), true);
       },
       [](Scene& s) { s.screen("M")->dismissModalViewControllerAnimated(true); },
       {"B appear"},
       {"M destroyed"}},
      {"tab bar pushed",
       [](Scene& s) { s.show(); },
       [](Scene& s) {
         // The tab bar controller is not a recording one and leaves no entry of its own. T1 is
         // absent from the list because a tab loads only when it is selected.
         auto tabs = std::make_shared<TabBarController>();
         tabs->setViewControllers({s.make("T0"), s.make("T1")});
         s.navigation->pushViewController(tabs, true);
       },
       {"T0 load", "T0 appear"}},
      {"tab switch",
       [](Scene& s) {
         s.show();
         auto tabs = std::make_shared<TabBarController>();
         tabs->setViewControllers({s.make("T0"), s.make("T1")});
         s.navigation->pushViewController(tabs, true);
       },
       [](Scene& s) {
         // The tab bar controller was a local of setUp, so it is reached again through one of its
         // tabs.
         auto* tabs = s.screen("T0")->tabBarController();
         tabs->setSelectedIndex(1);
         tabs->setSelectedIndex(1);  // already shown: nothing
         // T0 kept its view while T1 was shown, so it only appears again, whereas T1 had to load
         // first.
         tabs->setSelectedIndex(0);
       },
       {"T1 load", "T1 appear", "T0 appear"}},
      {"an alert shown and answered",
       [](Scene& s) {
         s.show();
         s.navigation->pushViewController(s.make("B"), true);
       },
       [](Scene& s) {
         // An alert covers B without replacing it, so neither showing nor answering it may send B
         // another appearance.
         auto* alert =
             new platform::AlertView("E-mail confirmation", "Continue?", nullptr, "Yes", {"No"});
         alert->show();
         s.harness.tapAlertButton("No");
       },
       {}},
      {"push before the window is shown",
       [](Scene&) {},
       [](Scene& s) {
         // The launch resume: screens pushed, then the window shown. Only
         // the top appears; the root loads when it is shown.
         auto navigation = std::make_shared<NavigationController>(s.make("A"));
         navigation->pushViewController(s.make("B"), false);
         s.harness.start(nullptr);
         auto window = new platform::Window();
         window->addSubview(navigation->view());
         window->makeKeyAndVisible();
         // Stored in the scene so that the controller and its screens outlive this function and
         // are still there when the journal is compared.
         s.navigation = navigation;
       },
       {"B load", "B appear"}},
      {"pop back to a root never shown",
       [](Scene& s) {
         // The same start as in the case above, but as preparation, so B's entries are cleared.
         // The pop then loads A for the first time, where the plain pop case sees only "A appear".
         auto navigation = std::make_shared<NavigationController>(s.make("A"));
         navigation->pushViewController(s.make("B"), false);
         s.harness.start(nullptr);
         auto window = new platform::Window();
         window->addSubview(navigation->view());
         window->makeKeyAndVisible();
         s.navigation = navigation;
       },
       [](Scene& s) { s.navigation->popViewControllerAnimated(false); },
       {"A load", "A appear"},
       {"B destroyed"}},
  };
  for (const Case& c : cases) {
    Scene scene;
    c.setUp(scene);
    // Anything setUp left for later happens here, before the journal is cleared, and is not
    // mistaken for an effect of act.
    scene.harness.processEvents();
    scene.journal.clear();
    c.act(scene);
    // Compared before any further event is processed: a pop that destroyed its screen at once
    // would put "B destroyed" into this list and fail.
    EXPECT_EQ(scene.journal, c.expected) << c.name;
    scene.journal.clear();
    scene.harness.processEvents();
    EXPECT_EQ(scene.journal, c.afterwards) << c.name << " (after the event)";
    // For a controller made by the case this gives up the scene's share while harness and journal
    // still exist. For the harness's own it only drops the handle.
    scene.navigation.reset();
  }
}

TEST(Lifecycle, TheStackOwnsItsScreensAndTheContainerKnowsThem) {
  Scene scene;
  scene.show();
  auto b = scene.make("B");
  scene.navigation->pushViewController(b, true);
  EXPECT_EQ(b->navigationController(), scene.navigation.get());
  EXPECT_EQ(scene.navigation->topViewController(), b.get());
  EXPECT_TRUE(b->isViewVisible());
  EXPECT_FALSE(scene.screen("A")->isViewVisible());
  // Pushing twice is refused; the stack keeps one entry.
  scene.navigation->pushViewController(b, true);
  EXPECT_EQ(scene.navigation->viewControllers().size(), 2u);
  // Up to here the local pointer would have kept B alive by itself; from now on only the stack
  // does.
  b.reset();
  EXPECT_NE(scene.screen("B"), nullptr) << "the stack keeps the screen alive";
  // The pop returns a plain pointer, and the lookup beside it still finds B because its release
  // waits for processEvents().
  EXPECT_EQ(scene.navigation->popViewControllerAnimated(true), scene.screen("B"));
  EXPECT_EQ(scene.navigation->popViewControllerAnimated(true), nullptr) << "the root stays";
  scene.harness.processEvents();
  EXPECT_EQ(scene.screen("B"), nullptr);
  EXPECT_TRUE(scene.screen("A")->isViewVisible());
}

TEST(Harness, ReadsTheAlertOnScreenAndAnswersItByButtonTitle) {
  // Declared ahead of the harness, the delegate is destroyed after it and can still be called
  // while the harness goes.
  struct Answer : platform::AlertViewDelegate {
    std::vector<int> indexes;
    void alertView(platform::AlertView&, int buttonIndex) override {
      indexes.push_back(buttonIndex);
    }
  } answer;
  platform::testing::AppHarness harness;
  harness.startWithRoot(std::make_shared<ViewController>());
  EXPECT_FALSE(harness.visibleAlert());
  auto* alert = new platform::AlertView("E-mail confirmation", "This will exit. Continue?", &answer,
                                        "Yes", {"No"});
  alert->show();
  const auto info = harness.visibleAlert();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->title, "E-mail confirmation");
  EXPECT_EQ(info->message, "This will exit. Continue?");
  // The title passed ahead of the list comes first and has index 0; the others follow, so "No" is
  // reported as 1.
  EXPECT_EQ(info->buttonTitles, (QStringList{"Yes", "No"}));
  // An unknown title answers nothing and leaves the alert up, as the next tap needs it.
  EXPECT_FALSE(harness.tapAlertButton("Maybe"));
  EXPECT_TRUE(harness.tapAlertButton("No"));
  EXPECT_EQ(answer.indexes, std::vector<int>{1});
  EXPECT_FALSE(harness.visibleAlert());
}

}  // namespace

namespace {

// A tab that loads its view while it is made and hands itself out from
// viewDidLoad, as a tab that embeds a list does.
class SelfSharingTab : public ViewController {
 public:
  // One list for all tabs of the process, so the test clears it before making its own.
  static std::vector<std::weak_ptr<ViewController>>& handedOut() {
    static std::vector<std::weak_ptr<ViewController>> references;
    return references;
  }
  int loads = 0;

 protected:
  // view() loads the view and so runs viewDidLoad, where shared_from_this() throws unless a
  // shared_ptr already owns the tab. That rules out doing this in the constructor.
  void initialise() override {
    setTitle("Tab");
    view()->addSubview(new platform::View(platform::Rect(0, 44, 320, 367)));
  }
  void viewDidLoad() override {
    ++loads;
    handedOut().push_back(shared_from_this());
  }

 private:
  friend class platform::ViewController;
  // With the constructor private, make_shared cannot build a tab from outside;
  // ViewController::create can, through the friend declaration.
  SelfSharingTab() = default;
};

TEST(ViewControllerCreateTest, aTabLoadingItsViewWhileMadeCanHandOutItself) {
  platform::testing::AppHarness harness;
  SelfSharingTab::handedOut().clear();
  std::vector<std::shared_ptr<ViewController>> tabs;
  for (int i = 0; i < 4; ++i) {
    std::shared_ptr<SelfSharingTab> tab;
    ASSERT_NO_THROW(tab = ViewController::create<SelfSharingTab>());
    EXPECT_TRUE(tab->isViewLoaded()) << "the view loads inside the making";
    EXPECT_EQ(tab->loads, 1);
    EXPECT_EQ(tab->view()->subviews().size(), 1u);
    tabs.push_back(tab);
  }
  ASSERT_EQ(SelfSharingTab::handedOut().size(), 4u);
  for (size_t i = 0; i < tabs.size(); ++i)
    EXPECT_EQ(SelfSharingTab::handedOut()[i].lock(), tabs[i]) << "the reference is the tab's own";

  auto tabBar = std::make_shared<TabBarController>();
  tabBar->setViewControllers(tabs);
  harness.startWithRoot(tabBar);
  EXPECT_EQ(tabBar->selectedViewController(), tabs[0].get());
  // Showing the tabs in a tab bar must not load again the views they loaded while being made.
  for (const auto& tab : tabs) EXPECT_EQ(static_cast<SelfSharingTab&>(*tab).loads, 1);

  std::weak_ptr<ViewController> first = tabs[0];
  // The vector and the tab bar both own the tabs, so both must let go before the weak reference
  // can expire.
  tabs.clear();
  tabBar->setViewControllers({});
  harness.processEvents();
  EXPECT_TRUE(first.expired()) << "a handed-out reference is weak: the tab still goes";
}

}  // namespace
