/*
 * Builds the photo guidelines page from its layout and dismisses it, with a click sound, when its
 * button is used.
 */
#include "app/capture/PuzzlePhotoGuidelinesViewController.h"

#include "app/TandriGUIAppDelegate.h"
#include "app/Utils.h"
#include "platform/foundation/Log.h"
#include "platform/ui/controls/Button.h"

std::shared_ptr<PuzzlePhotoGuidelinesViewController>
PuzzlePhotoGuidelinesViewController::initWithNibName(const std::string& nibName) {
  // The name only guards against a wrong caller: a match does not pass it on, as loadView() takes
  // the layout from the type of form_.
  if (nibName != kLayoutName) {
    platform::logLine("no layout named %s for the photo guidelines", nibName.c_str());
    return nullptr;
  }
  return std::make_shared<PuzzlePhotoGuidelinesViewController>();
}

PuzzlePhotoGuidelinesViewController::PuzzlePhotoGuidelinesViewController() = default;

PuzzlePhotoGuidelinesViewController::~PuzzlePhotoGuidelinesViewController() = default;

// The test comes first because form_ gets its views from loadViewFromLayout().
platform::Button* PuzzlePhotoGuidelinesViewController::tryAgainButton() const {
  return isViewLoaded() ? form_.tryAgainButton : nullptr;
}

void PuzzlePhotoGuidelinesViewController::loadView() { loadViewFromLayout(form_); }

void PuzzlePhotoGuidelinesViewController::tryAgain(platform::Control* /*sender*/) {
  Utils::playButtonClick(TandriGUIAppDelegate::shared());
  dismissModalViewControllerAnimated(true);
}
