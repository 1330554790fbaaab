#pragma once
// The tagging screen: the user names a captured puzzle before playing it.
// Return in the tag field opens the game screen with the tag; the cancel
// button opens it without one. Neither writes the hand-over buffer. Its views
// come from the layout "PuzzleTaggingViewController".
#include <QString>
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"
#include "platform/ui/controls/TextField.h"
#include "ui_PuzzleTaggingViewController.h"

namespace platform {
class Control;
}  // namespace platform

class PuzzleTaggingViewController : public platform::ViewController,
                                    public platform::TextFieldDelegate {
  Q_OBJECT

 public:
  static constexpr const char* kLayoutName = "PuzzleTaggingViewController";
  // Tags are at most this many UTF-16 units; a longer text keeps its first
  // kCutLength units (one fewer where that would split a surrogate pair)
  // followed by "...".
  static constexpr int kMaximumTagLength = 30;
  static constexpr int kCutLength = 27;

  // The screen of the layout "PuzzleTaggingViewController"; nullptr for any other name.
  static std::shared_ptr<PuzzleTaggingViewController> initWithNibName(const std::string& nibName);
  PuzzleTaggingViewController();
  ~PuzzleTaggingViewController() override;

  // The tag stored for the field's text.
  static QString tagForText(const QString& text);

  // For the tag field: tags the puzzle and opens the game screen; for any
  // other field nothing. Answers true either way.
  bool textFieldShouldReturn(platform::TextField& textField) override;

  const Ui::PuzzleTaggingViewController& outlets() const { return form_; }

 protected:
  void loadView() override;
  // The tag field takes the keyboard.
  void viewDidLoad() override;

 private slots:
  void cancelTagging(platform::Control* sender);

 private:
  // Pushes a game screen, with `tag` unless it is empty.
  void openGameScreen(const std::string& tag);

  Ui::PuzzleTaggingViewController form_;
};
