// The idle timer inhibits the desktop screensaver over D-Bus while it is
// disabled. Runs on a private session bus set up before Qt touches D-Bus.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QThread>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/ui/controls/IdleTimer.h"
#include "platform/ui/testing/AppHarness.h"
#include "platform/ui/testing/PrivateSessionBus.h"

namespace platform {
namespace {

using testing::PrivateSessionBus;

// org.freedesktop.ScreenSaver as a desktop offers it, recording the calls.
class FakeScreenSaver : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

 public:
  static constexpr uint kCookie = 4711;

  std::vector<std::string> calls() const {
    std::lock_guard<std::mutex> guard(lock_);
    return calls_;
  }

 public slots:
  uint Inhibit(const QString& applicationName, const QString& /*reason*/) {
    record("Inhibit " + applicationName.toStdString());
    return kCookie;
  }
  void UnInhibit(uint cookie) { record("UnInhibit " + std::to_string(cookie)); }

 private:
  void record(std::string call) {
    std::lock_guard<std::mutex> guard(lock_);
    calls_.push_back(std::move(call));
  }
  mutable std::mutex lock_;
  std::vector<std::string> calls_;
};

TEST(IdleTimer, DisablingInhibitsTheScreensaverOnceUntilEnabledAgain) {
  PrivateSessionBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon is not available";
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  testing::AppHarness harness;

  std::vector<std::string> lines;
  LogSink previousSink = setLogSink([&](const std::string& line) { lines.push_back(line); });

  // A bus without the screensaver service: nothing happens but a log line.
  IdleTimer::setDisabled(true);
  EXPECT_TRUE(IdleTimer::isDisabled());
  IdleTimer::setDisabled(false);
  EXPECT_FALSE(IdleTimer::isDisabled());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("inhibit failed"), std::string::npos) << lines[0];

  // The service answers on a thread of its own so that blocking calls get through.
  QThread serviceThread;
  serviceThread.start();
  auto* screenSaver = new FakeScreenSaver;
  screenSaver->moveToThread(&serviceThread);
  const QString serviceName = QStringLiteral("fake-screensaver");
  {
    QDBusConnection service =
        QDBusConnection::connectToBus(QString::fromStdString(bus.address()), serviceName);
    ASSERT_TRUE(service.isConnected());
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), screenSaver,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
  }

  IdleTimer::setDisabled(true);
  IdleTimer::setDisabled(true);
  EXPECT_EQ(screenSaver->calls(), (std::vector<std::string>{"Inhibit Sudoku Velmora"}));
  IdleTimer::setDisabled(false);
  IdleTimer::setDisabled(false);
  EXPECT_EQ(screenSaver->calls(),
            (std::vector<std::string>{"Inhibit Sudoku Velmora", "UnInhibit 4711"}));
  EXPECT_EQ(lines.size(), 1u);

  setLogSink(previousSink);
  QDBusConnection::disconnectFromBus(serviceName);
  serviceThread.quit();
  serviceThread.wait();
  delete screenSaver;
}

}  // namespace
}  // namespace platform

#include "IdleTimerTest.moc"
