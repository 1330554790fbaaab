#pragma once
// The information page: a small menu of three pages (how to play, capture
// tips, about) and the recommendation mail, sent after a confirmation.
#include <string>

#include "platform/ui/ViewController.h"
#include "platform/ui/controls/AlertView.h"
#include "ui_InfoPageViewController.h"

namespace platform {
class Control;
}  // namespace platform

class InfoPageViewController : public platform::ViewController, public platform::AlertViewDelegate {
  Q_OBJECT

 public:
  static constexpr const char* kLayoutName = "InfoPageViewController";
  static constexpr int kPortraitOrientation = 1;
  static constexpr const char* kAlertTitle = "E-mail confirmation";
  static constexpr const char* kAlertMessage =
      "This will exit Sudoku Velmora and launch the E-mail app. Continue?";
  static constexpr const char* kYes = "Yes";  // the cancel button, index 0
  static constexpr const char* kNo = "No";
  static constexpr const char* kRecommendationSubject =
      "Check out Sudoku Velmora - a cool new iPhone app!";

  InfoPageViewController();
  ~InfoPageViewController() override;

  // The recommendation mail's HTML body, with the three links of MailSettings.h.
  static std::string recommendationBody();
  // An anchor element: <A href="address">label</A>.
  static std::string link(const std::string& address, const std::string& label);

  // "Yes" sends the recommendation; either answer clears the alert's delegate.
  void alertView(platform::AlertView& alertView, int buttonIndex) override;
  bool shouldAutorotateToInterfaceOrientation(int orientation) const {
    return orientation == kPortraitOrientation;
  }

  const Ui::InfoPageViewController& outlets() const { return form_; }

 protected:
  void loadView() override;

 private slots:
  void howToPlay(platform::Control* sender);
  void captureTips(platform::Control* sender);
  void aboutUs(platform::Control* sender);
  void tellAFriend(platform::Control* sender);
  void goBack(platform::Control* sender);

 private:
  void push(std::shared_ptr<platform::ViewController> page);

  Ui::InfoPageViewController form_;
};
