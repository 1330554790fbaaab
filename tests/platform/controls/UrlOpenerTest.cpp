// URLs go to the desktop; a mail draft goes to its opener and ends the app
// only when a mail program took it.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QUrl>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/controls/UrlOpener.h"
#include "platform/ui/testing/AppHarness.h"
#include "platform/ui/testing/FakeMailOpener.h"

namespace platform {
namespace {

// Takes the URLs the desktop would open.
class UrlCatcher : public QObject {
  Q_OBJECT

 public slots:
  // QDesktopServices finds this slot by its name and calls it with one QUrl. Renaming it or
  // changing the parameter breaks the registration below without a compile error.
  void openUrl(const QUrl& url) { urls.push_back(url); }

 public:
  std::vector<QUrl> urls;
};

class CountingDelegate : public ApplicationDelegate {
 public:
  // The delegate is handed over as a unique_ptr, so the test keeps its own share of the counter
  // and reads the count through that.
  explicit CountingDelegate(std::shared_ptr<int> terminations)
      : terminations_(std::move(terminations)) {}
  void applicationWillTerminate(Application& /*application*/) override { ++*terminations_; }

 private:
  std::shared_ptr<int> terminations_;
};

TEST(OpenUrl, TheDesktopGetsAnEscapedUrlAndTheAppGoesOn) {
  struct UrlCase {
    const char* url;
    bool opens;
  };
  const UrlCase cases[] = {
      {"https://velmora.example/sudoku", true},
      {"https://velmora.example/a b", false},  // not escaped: refused
  };
  for (const UrlCase& urlCase : cases) {
    SCOPED_TRACE(urlCase.url);
    testing::AppHarness harness;
    auto terminations = std::make_shared<int>(0);
    harness.start(std::make_unique<CountingDelegate>(terminations));
    UrlCatcher catcher;
    // The handler table is shared by the process. While this entry stands, an https URL goes to
    // the catcher and no browser starts.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "openUrl");

    EXPECT_EQ(openURL(urlCase.url), urlCase.opens);
    // Lets queued events run first, so a late termination would show in the checks below.
    harness.processEvents(0.05);
    ASSERT_EQ(catcher.urls.size(), urlCase.opens ? 1u : 0u);
    if (urlCase.opens) {
      EXPECT_EQ(catcher.urls[0].toEncoded().toStdString(), urlCase.url);
    }
    EXPECT_EQ(*terminations, 0);

    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  }
}

TEST(HandOverMailDraft, TheAppEndsOnlyWhenTheOpenerTookTheDraft) {
  const std::string draft = "mailto:?to=&subject=Sudoku%20Velmora%20Feedback&body=";
  struct OpenerCase {
    const char* name;
    std::optional<int> status;  // none: no opener on PATH
    int runningSeconds;
    std::string url;
    bool handedOver;
  };
  // The statuses 3 and 4 still mean that the opener received the draft. In the last case the
  // integer division drops less than a second, so the opener outlives the wait by more than two
  // seconds, and that counts as handed over.
  const OpenerCase cases[] = {
      {"the opener ends with 0", 0, 0, draft, true},
      {"the opener finds no mail program", 3, 0, draft, false},
      {"the mail program fails", 4, 0, draft, false},
      {"no opener", std::nullopt, 0, draft, false},
      {"not escaped", 0, 0, "mailto:?to=&subject=a b&body=", false},
      {"not a mail draft", 0, 0, "https://velmora.example/", false},
      // The opener keeps running the mail program it started.
      {"the opener still runs", 0, kMailHandOverWaitMilliseconds / 1000 + 3, draft, true},
  };
  for (const OpenerCase& openerCase : cases) {
    SCOPED_TRACE(openerCase.name);
    testing::AppHarness harness;
    auto terminations = std::make_shared<int>(0);
    harness.start(std::make_unique<CountingDelegate>(terminations));
    testing::FakeMailOpener opener(openerCase.status, openerCase.runningSeconds);
    std::vector<bool> answers;
    // Stays false until the call below has returned, so a callback made from inside it fails the
    // check.
    bool returned = false;
    handOverMailDraft(openerCase.url, [&](bool handedOver) {
      EXPECT_TRUE(returned) << "answered inside the call";
      answers.push_back(handedOver);
    });
    returned = true;
    ASSERT_TRUE(harness.waitFor([&] { return !answers.empty(); },
                                kMailHandOverWaitMilliseconds / 1000.0 + 30));
    // Gives a second answer or a late termination time to arrive. The comparison below asks for
    // exactly one answer.
    harness.processEvents(0.05);
    EXPECT_EQ(answers, std::vector<bool>{openerCase.handedOver});
    EXPECT_EQ(*terminations, openerCase.handedOver ? 1 : 0);
    // Tests whether a status is present, not its value: 0 is a running opener, nullopt is none. An
    // unescaped or foreign URL differs from the draft and must not reach the opener at all.
    const bool reachesTheOpener = openerCase.status && openerCase.url == draft;
    const std::vector<QUrl> given = opener.urls();
    ASSERT_EQ(given.size(), reachesTheOpener ? 1u : 0u);
    if (reachesTheOpener) {
      EXPECT_EQ(given[0].toEncoded().toStdString(), draft);
    }
  }
}

}  // namespace
}  // namespace platform

#include "UrlOpenerTest.moc"
