// URLs go to the desktop, a mail draft then ending the app.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QUrl>
#include <memory>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/controls/UrlOpener.h"
#include "platform/ui/testing/AppHarness.h"

namespace platform {
namespace {

// Takes the URLs the desktop would open.
class UrlCatcher : public QObject {
  Q_OBJECT

 public slots:
  // Invoked by its name through QDesktopServices, so it has to stay a slot called openUrl that
  // takes a QUrl.
  void openUrl(const QUrl& url) { urls.push_back(url); }

 public:
  std::vector<QUrl> urls;
};

// The harness takes ownership of the delegate, so the count lives in a shared integer that the
// test can still read whatever becomes of the delegate.
class CountingDelegate : public ApplicationDelegate {
 public:
  explicit CountingDelegate(std::shared_ptr<int> terminations)
      : terminations_(std::move(terminations)) {}
  void applicationWillTerminate(Application& /*application*/) override { ++*terminations_; }

 private:
  std::shared_ptr<int> terminations_;
};

TEST(OpenUrl, DesktopGetsTheUrlAndAMailDraftEndsTheApp) {
  struct UrlCase {
    const char* url;
    bool opens;
    bool ends;
  };
  const UrlCase cases[] = {
      {"https://velmora.example/sudoku", true, false},
      {"mailto:?to=&subject=Sudoku%20Velmora%20Feedback&body=", true, true},
      {"mailto:?to=&subject=a b&body=", false, false},  // not escaped: refused, the app goes on
  };
  for (const UrlCase& urlCase : cases) {
    SCOPED_TRACE(urlCase.url);
    // A new application for each case, since a case may end the one it runs in.
    testing::AppHarness harness;
    auto terminations = std::make_shared<int>(0);
    harness.start(std::make_unique<CountingDelegate>(terminations));
    UrlCatcher catcher;
    // Both schemes are diverted, so no browser or mail program starts during the test.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "openUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "openUrl");

    EXPECT_EQ(openURL(urlCase.url), urlCase.opens);
    // Gives a termination time to reach the delegate before it is counted.
    harness.processEvents(0.05);
    ASSERT_EQ(catcher.urls.size(), urlCase.opens ? 1u : 0u);
    if (urlCase.opens) {
      // Compared in encoded form, so an escape such as %20 must arrive as it was written.
      EXPECT_EQ(catcher.urls[0].toEncoded().toStdString(), urlCase.url);
    }
    EXPECT_EQ(*terminations, urlCase.ends ? 1 : 0);

    // The handlers apply to the whole process and point at catcher, which ends with this pass.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  }
}

}  // namespace
}  // namespace platform

#include "UrlOpenerTest.moc"
