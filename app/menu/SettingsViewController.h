#pragma once
// The settings screen: seven on/off switches, each bound to one boolean user
// setting. A flip is written to the user defaults at once; every reader reads
// its key when it acts, and nobody is told of the change.
#include <array>

#include "platform/ui/ViewController.h"
#include "ui_SettingsViewController.h"

namespace platform {
class Control;
class Switch;
}  // namespace platform

class SettingsViewController : public platform::ViewController {
  Q_OBJECT

 public:
  static constexpr const char* kLayoutName = "SettingsViewController";
  static constexpr int kPortraitOrientation = 1;

  // A switch outlet of the layout and the key it stands for.
  struct SwitchKey {
    platform::Switch* Ui::SettingsViewController::*outlet;
    const char* key;
  };

  // Registers the default settings, so every key has a value before a switch
  // is read.
  SettingsViewController();
  ~SettingsViewController() override;

  // Sets every switch, without animation, to its key's stored value.
  void loadSettings();
  bool shouldAutorotateToInterfaceOrientation(int orientation) const {
    return orientation == kPortraitOrientation;
  }

  const Ui::SettingsViewController& outlets() const { return form_; }

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private slots:
  // Stores the sender's state under its key and writes the defaults out.
  void updateSettings(platform::Control* sender);
  void returnToMenu(platform::Control* sender);

 private:
  Ui::SettingsViewController form_;
};
