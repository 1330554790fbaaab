#pragma once
// The application's idle timer. While it is disabled the desktop screensaver
// is inhibited over D-Bus (org.freedesktop.ScreenSaver); without a session bus
// or without that service nothing happens beyond one log line.

namespace platform {

class IdleTimer {
 public:
  // Main thread only. Disabling twice inhibits once; enabling releases it.
  static void setDisabled(bool disabled);
  static bool isDisabled();
};

}  // namespace platform
