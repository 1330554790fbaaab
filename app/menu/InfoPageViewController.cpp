/*
 * Runs the information menu: each button handler plays the click, then opens a page, asks about
 * the recommendation mail or goes back. Pages are created anew on every touch and go through push.
 * The mail takes two steps: tellAFriend shows an alert with this screen as its delegate, and the
 * answer arrives in alertView, which has recommendationBody compose the HTML.
 */
#include "app/menu/InfoPageViewController.h"

#include "app/TandriGUIAppDelegate.h"
#include "app/Utils.h"
#include "app/menu/AboutUsViewController.h"
#include "app/menu/CaptureTipsViewController.h"
#include "app/menu/HowToPlayViewController.h"
#include "app/menu/MailSettings.h"
#include "platform/ui/NavigationController.h"

InfoPageViewController::InfoPageViewController() = default;

InfoPageViewController::~InfoPageViewController() = default;

void InfoPageViewController::loadView() { loadViewFromLayout(form_); }

std::string InfoPageViewController::link(const std::string& address, const std::string& label) {
  // Neither argument is escaped, so both must already be fit for HTML; a quote in the address
  // would end the attribute.
  return "<A href=\"" + address + "\">" + label + "</A>";
}

std::string InfoPageViewController::recommendationBody() {
  using namespace mailSettings;
  const std::string lines[] = {
      "Hi there,",
      "",
      "I bought Sudoku Velmora by " + link(websiteAddress, websiteLabel) +
          " and thought you would like try this app!",
      "Sudoku Velmora allows you to solve puzzles from a newspaper or magazine instantly! All you "
      "have to do is take a picture of it.",
      "You can also save your puzzles and play them later with the feature-rich playing interface "
      "provided.",
      "Check out this " + link(videoAddress, videoLabel) +
          " to see the app in action and read more about it at the application's " +
          link(storeAddress, storeLabel) + ".",
      "",
      "",
      "",
      "I hope you like it, I did!",
  };
  std::string body = "<HTML><BODY>";
  for (size_t i = 0; i < std::size(lines); ++i) {
    // The break goes before each entry but the first, so the ten entries are joined by nine
    // breaks.
    if (i > 0) body += "\n";
    body += lines[i];
  }
  return body + "</BODY></HTML>";
}

void InfoPageViewController::push(std::shared_ptr<platform::ViewController> page) {
  // Without a navigation controller the page is simply released, as the parameter is its owner
  // here.
  if (navigationController() != nullptr)
    navigationController()->pushViewController(std::move(page), /*animated=*/true);
}

void InfoPageViewController::howToPlay(platform::Control* /*sender*/) {
  Utils::playButtonClick(TandriGUIAppDelegate::shared());
  push(std::make_shared<HowToPlayViewController>());
}

void InfoPageViewController::captureTips(platform::Control* /*sender*/) {
  Utils::playButtonClick(TandriGUIAppDelegate::shared());
  push(std::make_shared<CaptureTipsViewController>());
}

void InfoPageViewController::aboutUs(platform::Control* /*sender*/) {
  Utils::playButtonClick(TandriGUIAppDelegate::shared());
  push(std::make_shared<AboutUsViewController>());
}

void InfoPageViewController::tellAFriend(platform::Control* /*sender*/) {
  Utils::playButtonClick(TandriGUIAppDelegate::shared());
  // kYes is passed as the cancel button, which is why alertView tests for index 0 to send the
  // mail.
  auto* alert = new platform::AlertView(kAlertTitle, kAlertMessage, this, kYes, {kNo});
  alert->show();
}

void InfoPageViewController::alertView(platform::AlertView& alertView, int buttonIndex) {
  if (buttonIndex == 0) Utils::sendEmailTo("", kRecommendationSubject, recommendationBody());
  // The alert was given a pointer to this screen; clearing it keeps the alert from calling back
  // after its answer.
  alertView.setDelegate(nullptr);
}

void InfoPageViewController::goBack(platform::Control* /*sender*/) {
  Utils::playButtonClick(TandriGUIAppDelegate::shared());
  if (navigationController() != nullptr) navigationController()->popViewControllerAnimated(true);
}
