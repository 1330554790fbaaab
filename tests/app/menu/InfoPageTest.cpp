// The information page: its three pages and their way back, and the
// recommendation mail, sent only after "Yes", with every part escaped.
#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <optional>
#include <vector>

#include "MailCatcher.h"
#include "MenuFixture.h"
#include "app/Utils.h"
#include "app/menu/AboutUsViewController.h"
#include "app/menu/CaptureTipsViewController.h"
#include "app/menu/HowToPlayViewController.h"
#include "app/menu/InfoPageViewController.h"
#include "app/menu/MailSettings.h"
#include "platform/ui/controls/ScrollView.h"

namespace {

// Each draft makes a round trip: built into a URL, parsed by Qt, then decoded part by part and
// compared with the input.
TEST(MailDraft, reservedCharactersInEveryPartSurviveTheUrl) {
  // The first draft holds characters with a meaning in a URL: & and = split items, # starts a
  // fragment, % starts an escape. The second tries to add fields of its own, and the third leaves
  // recipient and subject empty.
  const struct {
    const char* recipient;
    const char* subject;
    const char* body;
  } drafts[] = {
      {"", "Fish & chips? 100% = yes #1 + more", "a=b&c=d\nsecond line / third: ok?"},
      {"a+b@example.org", "to=x&subject=forged", "&body=forged"},
      {"", "", "<A href=\"https://velmora.example.org/?q=1&r=2#top\">site</A>"},
  };
  for (const auto& d : drafts) {
    const std::string url = Utils::mailURL(d.recipient, d.subject, d.body);
    // Strict mode rejects a malformed URL, where the tolerant default would repair a stray percent
    // sign and hide missing escaping.
    const QUrl parsed = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
    ASSERT_TRUE(parsed.isValid()) << url;
    EXPECT_EQ(parsed.scheme().toStdString(), "mailto");
    const QUrlQuery query(parsed);
    // An unescaped & in a text would add an item. Empty parts must still be present, so the count
    // is 3 for the third draft too.
    EXPECT_EQ(query.queryItems().size(), 3) << "three parts, however the texts read: " << url;
    EXPECT_EQ(part(parsed, "to"), d.recipient) << url;
    EXPECT_EQ(part(parsed, "subject"), d.subject) << url;
    EXPECT_EQ(part(parsed, "body"), d.body) << url;
  }
}

TEST(MailDraft, theRecommendationBodyHasItsTenLinesAndThreeLinks) {
  const std::string body = InfoPageViewController::recommendationBody();
  // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
  // check.
  ASSERT_EQ(body.rfind("<HTML><BODY>Hi there,\n\nI bought Sudoku Velmora by <A href=\"", 0), 0u);
  const std::string ending = "</A>.\n\n\n\nI hope you like it, I did!</BODY></HTML>";
  // The sizes are unsigned, so a body shorter than the ending would make the subtraction below
  // wrap round.
  ASSERT_GE(body.size(), ending.size());
  EXPECT_EQ(body.substr(body.size() - ending.size()), ending);
  // Two of the nine line breaks are in the opening checked above and four in the ending, which
  // leaves three for the text between.
  EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 9) << "ten lines";
  using namespace mailSettings;
  for (const auto& [address, label] :
       {std::pair{websiteAddress, websiteLabel}, std::pair{videoAddress, videoLabel},
        std::pair{storeAddress, storeLabel}}) {
    // Address and label go into the anchor exactly as they are; escaping for the URL happens
    // later, when the whole body becomes a mail draft.
    const std::string anchor = InfoPageViewController::link(address, label);
    EXPECT_EQ(anchor, std::string("<A href=\"") + address + "\">" + label + "</A>");
    EXPECT_NE(body.find(anchor), std::string::npos) << label;
    EXPECT_NE(std::string(address).find("example.org"), std::string::npos) << address;
  }
  EXPECT_NE(
      body.find(std::string(" ") + InfoPageViewController::link(websiteAddress, websiteLabel) +
                " and thought you would like try this app!\n"),
      std::string::npos);
  EXPECT_NE(body.find("to see the app in action and read more about it at the application's " +
                      InfoPageViewController::link(storeAddress, storeLabel) + ".\n"),
            std::string::npos);
  // Where char is signed, a byte from 0x80 up would be negative and pass the comparison, hence the
  // cast.
  for (char character : body) EXPECT_LT(static_cast<unsigned char>(character), 0x80) << "ASCII";
  EXPECT_NE(std::string(feedbackAddress).find("@"), std::string::npos);
}

class InfoPage : public MenuFixture {
 protected:
  // After this the stack holds two screens, the menu and the information page, which is the count
  // the tests compare with.
  InfoPageViewController& open() { return push(std::make_shared<InfoPageViewController>()); }
};

TEST_F(InfoPage, tellingAFriendSendsTheMailOnlyAfterYesAndEndsTheApp) {
  // The catcher replaces the desktop's opener only while it lives, so it has to exist before "Yes"
  // is tapped.
  MailCatcher catcher;
  open();
  harness->saveScreenshot("info-page");
  ASSERT_TRUE(harness->tapObject("tellAFriendButton"));
  // An ASSERT inside a helper returns from that helper alone; this wrapper makes its failure end
  // the test as well.
  ASSERT_NO_FATAL_FAILURE(expectMailConfirmation(*harness));
  ASSERT_TRUE(harness->tapAlertButton("No"));
  harness->processEvents();
  EXPECT_TRUE(catcher.urls().empty()) << "no mail after No";
  EXPECT_EQ(navigation().viewControllers().size(), 2u) << "the page stays as it was";

  ASSERT_TRUE(harness->tapObject("tellAFriendButton"));
  ASSERT_TRUE(harness->tapAlertButton("Yes"));
  // The wait ends either when the app terminates or when the alert about a missing mail program
  // shows, so success alone does not say which; the next check does.
  ASSERT_TRUE(waitForTheHandOver(*harness));
  EXPECT_TRUE(harness->application()->isTerminating()) << "the mail program took the draft";
  const std::vector<QUrl> urls = catcher.urls();
  // Exactly one draft also shows that the earlier "No" left nothing behind, and it makes front()
  // valid.
  ASSERT_EQ(urls.size(), 1u);
  const QUrl& mail = urls.front();
  EXPECT_EQ(part(mail, "to"), "");
  EXPECT_EQ(part(mail, "subject"), "Check out Sudoku Velmora - a cool new iPhone app!");
  EXPECT_EQ(part(mail, "body"), InfoPageViewController::recommendationBody());
}

TEST_F(InfoPage, aRecommendationNoMailProgramTookLeavesThePageWithAnAlert) {
  open();
  // The mail program fails (status 4); there is no opener at all.
  for (std::optional<int> openerStatus : {std::optional<int>(4), std::optional<int>()}) {
    // -1 stands for the case without an opener in the failure messages.
    SCOPED_TRACE(openerStatus ? *openerStatus : -1);
    // A new catcher for each round gives each its own status and an empty list of drafts.
    MailCatcher catcher(openerStatus);
    ASSERT_TRUE(harness->tapObject("tellAFriendButton"));
    ASSERT_TRUE(harness->tapAlertButton("Yes"));
    // This also taps "OK" and waits for the alert to go, so the next round can reach the button
    // again.
    ASSERT_NO_FATAL_FAILURE(expectTheAppStaysAndSaysWhy(*harness));
    EXPECT_EQ(navigation().viewControllers().size(), 2u) << "the page stays as it was";
    // A failing mail program has still received the draft, so it is recorded once; without an
    // opener nothing receives it.
    EXPECT_EQ(catcher.urls().size(), openerStatus ? 1u : 0u);
  }
}

TEST_F(InfoPage, eachPageScrollsItsContentAndGoesBackOneLevel) {
  const struct {
    const char* button;
    const char* screenshot;
    platform::Size contentSize;
  } pages[] = {
      {"howToPlayButton", "info-how-to-play", {320, 820}},
      {"captureTipsButton", "info-capture-tips", {320, 570}},
      {"aboutUsButton", "info-about", {320, 480}},
  };
  // Kept by reference so that the loop can check that going back shows this very page and not a
  // new one.
  InfoPageViewController& info = open();
  for (const auto& page : pages) {
    SCOPED_TRACE(page.button);
    ASSERT_TRUE(harness->tapObject(page.button));
    harness->processEvents();
    ASSERT_EQ(navigation().viewControllers().size(), 3u);
    // The three pages are handled through their common base class; the cast gives null if some
    // other screen is on top.
    auto* shown = dynamic_cast<InfoScrollPageViewController*>(navigation().topViewController());
    ASSERT_NE(shown, nullptr);
    platform::ScrollView* scroller = shown->scroller();
    EXPECT_EQ(scroller->contentSize(), page.contentSize);
    EXPECT_TRUE(scroller->isScrollEnabled());
    EXPECT_EQ(scroller->indicatorStyle(), platform::ScrollView::IndicatorStyle::White);
    harness->saveScreenshot(page.screenshot);
    // Each round must return to the information page, since the next page's button is on it and
    // the depth of 3 counts from there.
    ASSERT_TRUE(harness->tapObject("backButton"));
    harness->processEvents();
    EXPECT_EQ(navigation().topViewController(), &info) << "back to the information page";
  }
  // One more step back leaves only the menu on the stack.
  ASSERT_TRUE(harness->tapObject("backButton"));
  harness->processEvents();
  EXPECT_EQ(navigation().viewControllers().size(), 1u);
}

}  // namespace
