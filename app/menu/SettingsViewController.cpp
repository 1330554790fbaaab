/*
 * Carries seven boolean settings between the user defaults and the switches, through two tables
 * that pair a switch outlet with its key. loadSettings walks the first table to show the stored
 * values; updateSettings searches the second for the switch that was flipped and stores its state.
 * No copy of a value is kept besides the switch itself. A new setting needs a row in both tables:
 * without the first its stored value is not shown, without the second a flip is not saved.
 */
#include "app/menu/SettingsViewController.h"

#include "app/TandriGUIAppDelegate.h"
#include "app/UserSettings.h"
#include "app/Utils.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/controls/Switch.h"

namespace {

using Form = Ui::SettingsViewController;

// The order in which the switches are shown their stored values.
constexpr std::array<SettingsViewController::SwitchKey, 7> kLoadOrder = {{
    {&Form::highlightErrorsSwitch, settings::highlightErrors},
    {&Form::showHintsButtonSwitch, settings::showHintsButton},
    {&Form::musicEnabledSwitch, settings::musicEnabled},
    {&Form::timerEnabledSwitch, settings::timerEnabled},
    {&Form::disableAutoLockSwitch, settings::disableAutoLock},
    {&Form::solveConfirmationSwitch, settings::solveConfirmation},
    {&Form::soundsEnabledSwitch, settings::soundsEnabled},
}};

// The order in which a sender is looked for among the switches.
constexpr std::array<SettingsViewController::SwitchKey, 7> kUpdateOrder = {{
    {&Form::highlightErrorsSwitch, settings::highlightErrors},
    {&Form::showHintsButtonSwitch, settings::showHintsButton},
    {&Form::soundsEnabledSwitch, settings::soundsEnabled},
    {&Form::musicEnabledSwitch, settings::musicEnabled},
    {&Form::timerEnabledSwitch, settings::timerEnabled},
    {&Form::disableAutoLockSwitch, settings::disableAutoLock},
    {&Form::solveConfirmationSwitch, settings::solveConfirmation},
}};

}  // namespace

SettingsViewController::SettingsViewController() { Utils::initUserDefaults(); }

SettingsViewController::~SettingsViewController() = default;

void SettingsViewController::loadView() { loadViewFromLayout(form_); }

// Comes after loadView, since loadSettings dereferences the outlets in form_ without a null check.
void SettingsViewController::viewDidLoad() { loadSettings(); }

void SettingsViewController::loadSettings() {
  const auto defaults = platform::UserDefaults::standard();
  // The tables hold member pointers, not widgets, so they can be constants; applied to form_,
  // &Form::musicEnabledSwitch yields this screen's form_.musicEnabledSwitch.
  for (const SwitchKey& binding : kLoadOrder)
    (form_.*binding.outlet)->setOn(defaults->boolForKey(binding.key), /*animated=*/false);
}

void SettingsViewController::updateSettings(platform::Control* sender) {
  const auto defaults = platform::UserDefaults::standard();
  for (const SwitchKey& binding : kUpdateOrder) {
    platform::Switch* toggle = form_.*binding.outlet;
    // Compares addresses, so one slot serves all seven switches. A sender outside the table
    // matches no row and stores nothing, though synchronize still runs.
    if (sender == toggle) {
      defaults->setBool(toggle->isOn(), binding.key);
      break;
    }
  }
  defaults->synchronize();
}

void SettingsViewController::returnToMenu(platform::Control* /*sender*/) {
  Utils::playButtonClick(TandriGUIAppDelegate::shared());
  if (navigationController() != nullptr) navigationController()->popViewControllerAnimated(true);
}
