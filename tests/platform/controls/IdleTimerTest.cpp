// The idle timer inhibits the desktop screensaver over D-Bus while it is
// disabled. Runs on a private session bus set up before Qt touches D-Bus.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/foundation/Log.h"
#include "platform/ui/testing/AppHarness.h"
#include "platform/ui/controls/IdleTimer.h"

namespace platform {
namespace {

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

// A dbus-daemon of our own that starts no services; its address, or "".
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        const char* daemon = "/usr/bin/dbus-daemon";
        if (::access(daemon, X_OK) != 0) return;
        char folder[] = "/tmp/velmora-bus-XXXXXX";
        if (::mkdtemp(folder) == nullptr) return;
        folder_ = folder;
        const std::string config = folder_ + "/session.conf";
        std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
                                 "<auth>EXTERNAL</auth><policy context=\"default\">"
                                 "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                 "<allow own=\"*\"/></policy></busconfig>\n";
        int output[2];
        if (::pipe(output) != 0) return;
        const std::string configArgument = "--config-file=" + config;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the test
            ::dup2(output[1], STDOUT_FILENO);
            ::close(output[0]);
            ::close(output[1]);
            ::execl(daemon, daemon, configArgument.c_str(), "--nofork", "--nopidfile", "--print-address=1",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(output[1]);
        if (pid_ < 0) {
            ::close(output[0]);
            return;
        }
        FILE* stream = ::fdopen(output[0], "r");
        char line[512] = {};
        if (stream != nullptr && std::fgets(line, sizeof line, stream) != nullptr) {
            address_ = line;
            while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) address_.pop_back();
        }
        if (stream != nullptr) std::fclose(stream);
    }
    ~PrivateSessionBus() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code error;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
    }
    const std::string& address() const { return address_; }

private:
    pid_t pid_ = -1;
    std::string folder_;
    std::string address_;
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
        QDBusConnection service = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), serviceName);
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
    EXPECT_EQ(screenSaver->calls(), (std::vector<std::string>{"Inhibit Sudoku Velmora", "UnInhibit 4711"}));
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
