/*
 * Drives an Application through launch, activity changes and its end, mostly by way of an
 * AppHarness, and checks which delegate callbacks come and in what order. A recording delegate
 * writes each callback into a journal owned by the test, so one comparison covers both order and
 * count. Ending by a harness call, a signal or a closed window must each give a single terminate
 * entry. Deferred releases are watched through weak pointers, which show when the last reference
 * goes.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/AppHarness.h"

namespace {

class RecordingDelegate : public platform::ApplicationDelegate {
 public:
  // The journal is held by reference, so no callback may arrive once the test's vector is gone.
  explicit RecordingDelegate(std::vector<std::string>& journal) : journal_(journal) {}
  void applicationDidFinishLaunching(platform::Application&) override {
    journal_.push_back("launched");
  }
  void applicationWillResignActive(platform::Application&) override {
    journal_.push_back("resign");
  }
  void applicationDidBecomeActive(platform::Application&) override { journal_.push_back("active"); }
  void applicationWillTerminate(platform::Application&) override {
    journal_.push_back("terminate");
    // Set as late as a delegate can. Finding this key in the settings file shows that the defaults
    // are written out after this callback.
    platform::UserDefaults::standard()->setBool(true, "resumeInPuzzleScreen");
  }

 private:
  std::vector<std::string>& journal_;
};

TEST(Application, SendsEachCallbackOncePerRealChange) {
  platform::testing::AppHarness harness;
  std::vector<std::string> journal;
  harness.start(std::make_unique<RecordingDelegate>(journal));
  EXPECT_EQ(platform::Application::shared(), harness.application());
  // Starting has already made the app active, so the first resign is a real change and the second
  // is not. The eight calls from here on add four entries: resign, active, resign, terminate.
  harness.resignActive();
  harness.resignActive();
  harness.becomeActive();
  harness.becomeActive();
  harness.resignActive();
  harness.terminate();
  harness.terminate();
  harness.becomeActive();  // nothing after the end
  EXPECT_EQ(journal, (std::vector<std::string>{"launched", "active", "resign", "active", "resign",
                                               "terminate"}));
  EXPECT_TRUE(harness.application()->isTerminating());

  // What the delegate set while terminating reached the settings file.
  std::ifstream file(harness.settingsFile());
  std::stringstream contents;
  contents << file.rdbuf();
  EXPECT_NE(contents.str().find("resumeInPuzzleScreen"), std::string::npos);
}

TEST(Application, ALaterTestsEventLoopsRunAfterAnEarlierTestQuit) {
  {
    platform::testing::AppHarness harness;
    harness.start(nullptr);
    harness.terminate();
  }
  platform::testing::AppHarness harness;
  harness.start(nullptr);
  QEventLoop loop;
  bool ran = false;
  // If the earlier quit carried over, exec would return before this timer fired and ran would stay
  // false.
  QTimer::singleShot(0, &loop, [&] {
    ran = true;
    loop.quit();
  });
  loop.exec();
  EXPECT_TRUE(ran);
}

TEST(Application, ReleasesLaterOnlyAfterTheCurrentEvent) {
  platform::testing::AppHarness harness;
  harness.start(nullptr);
  auto object = std::make_shared<int>(1);
  std::weak_ptr<int> weak = object;
  // Hands over the only strong reference, so the weak pointer expires exactly when the deferred
  // release happens.
  platform::releaseAfterCurrentEvent(std::move(object));
  EXPECT_FALSE(weak.expired());
  harness.processEvents();
  EXPECT_TRUE(weak.expired());
}

TEST(Application, ATerminationSignalEndsTheAppAsQuittingDoes) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    platform::testing::AppHarness harness;
    std::vector<std::string> journal;
    harness.start(std::make_unique<RecordingDelegate>(journal));
    // Needed before raise: by default either signal would kill the test process.
    harness.application()->installSignalHandlers();
    ASSERT_EQ(::raise(signal), 0);
    // The end is awaited while events are handled, since it need not have happened when raise
    // returns.
    ASSERT_TRUE(harness.waitFor([&] { return harness.application()->isTerminating(); }));
    EXPECT_EQ(journal, (std::vector<std::string>{"launched", "active", "terminate"}));
  }
}

TEST(Application, ClosingTheWindowRejectsItsOpenDialogsAndThenEndsTheApp) {
  platform::testing::AppHarness harness;
  std::vector<std::string> journal;
  harness.start(std::make_unique<RecordingDelegate>(journal));
  platform::Window window;
  window.makeKeyAndVisible();
  auto* open = new QDialog(&window);
  // Never shown, so closing the window must not finish it; an entry from it would break the
  // journal comparison.
  auto* hidden = new QDialog(&window);
  QObject::connect(open, &QDialog::rejected, [&] { journal.push_back("dialog rejected"); });
  QObject::connect(hidden, &QDialog::finished, [&] { journal.push_back("hidden dialog"); });
  open->show();
  harness.processEvents();

  QCloseEvent close;  // as the desktop hands it to the window
  // Goes to the native window behind the widget and is delivered before sendEvent returns, so the
  // checks can follow at once.
  QCoreApplication::sendEvent(window.windowHandle(), &close);
  EXPECT_TRUE(close.isAccepted());
  EXPECT_FALSE(open->isVisible());
  EXPECT_EQ(journal,
            (std::vector<std::string>{"launched", "active", "dialog rejected", "terminate"}));
}

// Held for later release; when it goes it hands on what it held in turn, as
// a screen's destructor may release the screens it contains.
struct HandingOn {
  // A shared_ptr<void> can hold any type and still runs the right deleter.
  std::shared_ptr<void> next;
  ~HandingOn() { platform::releaseAfterCurrentEvent(std::move(next)); }
};

TEST(Application, ReleasesWhatReleasedObjectsHandOnAlsoWhenItGoesItself) {
  platform::testing::AppHarness harness;  // the process's QApplication
  auto* application = new platform::Application(nullptr);
  auto last = std::make_shared<int>(2);
  std::weak_ptr<int> watchLast = last;
  auto first = std::make_shared<HandingOn>();
  first->next = std::move(last);
  std::weak_ptr<HandingOn> watchFirst = first;
  platform::releaseAfterCurrentEvent(std::move(first));
  // No event has run, so the destructor itself must release what is queued. Letting go of first
  // runs ~HandingOn, which queues last while the queue is being emptied; a single pass over the
  // original entries would leave last alive.
  delete application;  // before any event was handled
  EXPECT_TRUE(watchFirst.expired());
  EXPECT_TRUE(watchLast.expired());
}

TEST(Harness, GivesEachTestItsOwnFoldersAndRestoresTheEnvironment) {
  const char* before = std::getenv("VELMORA_DOCUMENTS");
  // Copied at once, because the harness changes the variable and the pointer from getenv may then
  // no longer hold the old value.
  const std::string previous = before ? before : "";
  std::string documents;
  {
    platform::testing::AppHarness harness;
    documents = harness.documentsFolder();
    EXPECT_EQ(std::string(std::getenv("VELMORA_DOCUMENTS")), documents);
    EXPECT_TRUE(std::filesystem::is_directory(documents));
    EXPECT_EQ(std::string(std::getenv("QT_QPA_PLATFORM")), "offscreen");
  }
  EXPECT_FALSE(std::filesystem::exists(documents));
  const char* after = std::getenv("VELMORA_DOCUMENTS");
  // An unset variable and an empty one count as equal here.
  EXPECT_EQ(after ? std::string(after) : std::string(), previous);
}

}  // namespace
