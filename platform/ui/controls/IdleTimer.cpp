/*
 * Keeps the desktop screensaver off while the idle timer is disabled. setDisabled acts only on a
 * change: disabling sends Inhibit over the session bus and keeps the returned cookie, enabling
 * sends UnInhibit with that cookie. Both share one static state, and each call blocks for up to
 * two seconds waiting for its reply.
 */
#include "platform/ui/controls/IdleTimer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <optional>

#include "platform/foundation/Log.h"

namespace platform {
namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kInterface = "org.freedesktop.ScreenSaver";
constexpr int kCallTimeoutMilliseconds = 2000;

struct IdleTimerState {
  bool disabled = false;
  std::optional<uint> cookie;  // set while the screensaver is inhibited
};

IdleTimerState& state() {
  static IdleTimerState instance;
  return instance;
}

QDBusMessage screenSaverCall(const char* method) {
  return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

void inhibit() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    logLine("idle timer: no session bus, the screensaver stays active");
    return;
  }
  QDBusMessage call = screenSaverCall("Inhibit");
  call << QStringLiteral("Sudoku Velmora")
       << QStringLiteral("Auto-lock is disabled in the settings");
  QDBusReply<uint> reply = bus.call(call, QDBus::Block, kCallTimeoutMilliseconds);
  if (!reply.isValid()) {
    logLine("idle timer: screensaver inhibit failed: %s", qPrintable(reply.error().message()));
    return;
  }
  // Stored only on success, so after a failed Inhibit there is no cookie and uninhibit returns
  // without calling the service.
  state().cookie = reply.value();
}

void uninhibit() {
  if (!state().cookie) return;
  QDBusMessage call = screenSaverCall("UnInhibit");
  call << *state().cookie;
  // Dropped before the call goes out, so the same cookie is not sent twice even when the release
  // fails.
  state().cookie.reset();
  QDBusConnection bus = QDBusConnection::sessionBus();
  QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMilliseconds);
  if (reply.type() == QDBusMessage::ErrorMessage) {
    logLine("idle timer: screensaver uninhibit failed: %s", qPrintable(reply.errorMessage()));
  }
}

}  // namespace

void IdleTimer::setDisabled(bool disabled) {
  if (disabled == state().disabled) return;
  state().disabled = disabled;
  if (disabled) {
    inhibit();
  } else {
    uninhibit();
  }
}

bool IdleTimer::isDisabled() { return state().disabled; }

}  // namespace platform
