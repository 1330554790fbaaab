#pragma once
// Catches the mail drafts the app hands to the desktop: for as long as the
// catcher lives, the desktop's opener is a stand-in that records each draft
// and ends with the status given (0: a mail program took it; none: there is
// no opener). With the confirmation every draft asks for first and the alert
// shown when no mail program took it.
#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>
#include <optional>
#include <string>
#include <vector>

#include "app/Utils.h"
#include "platform/ui/testing/AppHarness.h"
#include "platform/ui/testing/FakeMailOpener.h"

class MailCatcher {
 public:
  explicit MailCatcher(std::optional<int> openerStatus = 0) : opener_(openerStatus) {}
  std::vector<QUrl> urls() const { return opener_.urls(); }

 private:
  platform::testing::FakeMailOpener opener_;
};

// The decoded value of a mailto URL's query item.
inline std::string part(const QUrl& url, const char* name) {
  return QUrlQuery(url).queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded).toStdString();
}

// The alert shown is the mail draft's confirmation, with "Yes" and "No".
inline void expectMailConfirmation(const platform::testing::AppHarness& harness) {
  const auto alert = harness.visibleAlert();
  ASSERT_TRUE(alert.has_value());
  EXPECT_EQ(alert->title.toStdString(), "E-mail confirmation");
  EXPECT_EQ(alert->message.toStdString(),
            "This will exit Sudoku Velmora and launch the E-mail app. Continue?");
  EXPECT_EQ(alert->buttonTitles, (QStringList{"Yes", "No"}));
}

inline bool noMailProgramAlertShows(const platform::testing::AppHarness& harness) {
  const auto alert = harness.visibleAlert();
  return alert.has_value() && alert->title == QString::fromLatin1(Utils::kNoMailProgramTitle);
}

// Runs the loop until the draft's hand-over has been answered: the app ends,
// or it stays and says why.
inline bool waitForTheHandOver(platform::testing::AppHarness& harness) {
  return harness.waitFor(
      [&] { return harness.application()->isTerminating() || noMailProgramAlertShows(harness); },
      30.0);
}

// After a draft no mail program took: the app goes on, with an alert that
// says so and goes at "OK".
inline void expectTheAppStaysAndSaysWhy(platform::testing::AppHarness& harness) {
  ASSERT_TRUE(waitForTheHandOver(harness));
  harness.processEvents(0.05);
  EXPECT_FALSE(harness.application()->isTerminating());
  const auto alert = harness.visibleAlert();
  ASSERT_TRUE(alert.has_value());
  EXPECT_EQ(alert->title.toStdString(), Utils::kNoMailProgramTitle);
  EXPECT_EQ(alert->message.toStdString(), Utils::kNoMailProgramMessage);
  EXPECT_EQ(alert->buttonTitles, (QStringList{"OK"}));
  ASSERT_TRUE(harness.tapAlertButton("OK"));
  harness.processEvents();
  EXPECT_FALSE(harness.visibleAlert().has_value());
  EXPECT_FALSE(harness.application()->isTerminating());
}
