#pragma once
// The page shown, modally, after a photo could not be read: tips on taking a
// photo of a printed puzzle that can be read. Its button dismisses the page,
// which shows the capture screen again. Its views come from the layout
// "PuzzlePhotoGuidelinesViewController".
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"
#include "ui_PuzzlePhotoGuidelinesViewController.h"

namespace platform {
class Button;
class Control;
}  // namespace platform

class PuzzlePhotoGuidelinesViewController : public platform::ViewController {
  Q_OBJECT

 public:
  static constexpr const char* kLayoutName = "PuzzlePhotoGuidelinesViewController";

  // The page of the layout "PuzzlePhotoGuidelinesViewController"; nullptr for any other name.
  static std::shared_ptr<PuzzlePhotoGuidelinesViewController> initWithNibName(
      const std::string& nibName);
  PuzzlePhotoGuidelinesViewController();
  ~PuzzlePhotoGuidelinesViewController() override;

  // The layout's button (nullptr before the view has loaded).
  platform::Button* tryAgainButton() const;

  const Ui::PuzzlePhotoGuidelinesViewController& outlets() const { return form_; }

 public slots:
  // The button's action: the button click, then the page dismisses itself.
  void tryAgain(platform::Control* sender = nullptr);

 protected:
  void loadView() override;

 private:
  Ui::PuzzlePhotoGuidelinesViewController form_;
};
