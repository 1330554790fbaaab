/*
 * Turns the text typed by the user into a tag and passes it to a new game screen. Return in the
 * field and the cancel button both end in openGameScreen(), where an empty tag means none, so
 * Return in an empty field has the same result as cancelling.
 */
#include "app/capture/PuzzleTaggingViewController.h"

#include "app/TandriGUIAppDelegate.h"
#include "app/Utils.h"
#include "app/game/TandriGUIViewController.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"

std::shared_ptr<PuzzleTaggingViewController> PuzzleTaggingViewController::initWithNibName(
    const std::string& nibName) {
  if (nibName != kLayoutName) {
    platform::logLine("no layout named %s for the tagging screen", nibName.c_str());
    return nullptr;
  }
  return std::make_shared<PuzzleTaggingViewController>();
}

PuzzleTaggingViewController::PuzzleTaggingViewController() = default;

// The field was given a plain pointer to this object in viewDidLoad(), so it is taken back before
// the object goes.
PuzzleTaggingViewController::~PuzzleTaggingViewController() {
  if (form_.tagTextField != nullptr) form_.tagTextField->setDelegate(nullptr);
}

QString PuzzleTaggingViewController::tagForText(const QString& text) {
  if (text.size() <= kMaximumTagLength) return text;
  // A text of 31 units keeps 27 and with the dots comes to 30. If unit 26 is a high surrogate, 26
  // are kept and the tag has 29.
  qsizetype cut = kCutLength;
  // Never half a character: a pair cut after its first unit loses both.
  if (text.at(cut - 1).isHighSurrogate()) --cut;
  return QStringLiteral("%1...").arg(text.left(cut));
}

void PuzzleTaggingViewController::loadView() { loadViewFromLayout(form_); }

void PuzzleTaggingViewController::viewDidLoad() {
  form_.tagTextField->setDelegate(this);
  form_.tagTextField->becomeFirstResponder();
}

bool PuzzleTaggingViewController::textFieldShouldReturn(platform::TextField& textField) {
  if (&textField != form_.tagTextField) return true;
  Utils::playButtonClick(TandriGUIAppDelegate::shared());
  textField.resignFirstResponder();
  openGameScreen(tagForText(textField.text()).toStdString());
  return true;
}

void PuzzleTaggingViewController::cancelTagging(platform::Control* /*sender*/) {
  Utils::playButtonClick(TandriGUIAppDelegate::shared());
  openGameScreen({});
}

void PuzzleTaggingViewController::openGameScreen(const std::string& tag) {
  auto game = TandriGUIViewController::initWithNibName(TandriGUIViewController::kLayoutName);
  if (!game || navigationController() == nullptr) return;
  // The tag is set before the push, so the game screen already has it when it is shown.
  if (!tag.empty()) game->setTagFromDB(tag);
  navigationController()->pushViewController(game, true);
}
