#pragma once
// Test support for the layer's D-Bus clients: a private session bus and a
// fake desktop music player on it.
#include <sys/types.h>

#include <QDBusVirtualObject>
#include <QString>
#include <string>
#include <vector>

namespace platform::testing {

// A dbus-daemon of our own that starts no services and never outlives the
// test process. `address()` is empty when it could not start.
class PrivateSessionBus {
 public:
  PrivateSessionBus();
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  const std::string& address() const { return address_; }

 private:
  pid_t pid_ = -1;
  std::string folder_;
  std::string address_;
};

// A desktop music player as MPRIS describes it, with only what is asked of it:
// it answers its playback status and records the Pause and Play it is sent.
class FakeMediaPlayer : public QDBusVirtualObject {
 public:
  explicit FakeMediaPlayer(QString status) : status(std::move(status)) {}
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

  QString status;
  std::vector<std::string> calls;
};

// Registers `player` on the bus at `address` under an MPRIS name, through a
// connection of its own; answers that connection's name (for
// QDBusConnection::disconnectFromBus), or "" when it failed.
QString publishMediaPlayer(const std::string& address, FakeMediaPlayer* player);

}  // namespace platform::testing
