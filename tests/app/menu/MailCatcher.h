#pragma once
// Catches the mail drafts the app hands to the desktop: the "mailto" URLs go
// to the catcher for as long as it lives. With the confirmation every draft
// asks for first.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <QUrlQuery>
#include <string>
#include <vector>

#include "platform/ui/testing/AppHarness.h"

class MailCatcher : public QObject {
  Q_OBJECT

 public slots:
  void openUrl(const QUrl& url) { urls.push_back(url); }

 public:
  MailCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "openUrl"); }
  ~MailCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
  std::vector<QUrl> urls;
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
