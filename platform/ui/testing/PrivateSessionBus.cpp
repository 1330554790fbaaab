/*
 * Starts a private D-Bus daemon for a test and answers media player calls on it. The constructor
 * writes a configuration, forks the daemon and reads the bus address from its standard output
 * through a pipe; the destructor stops the process before deleting its folder. publishMediaPlayer
 * connects to that address and routes calls on the player's path to
 * FakeMediaPlayer::handleMessage.
 */
#include "platform/ui/testing/PrivateSessionBus.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace platform::testing {

PrivateSessionBus::PrivateSessionBus() {
  const char* daemon = "/usr/bin/dbus-daemon";
  if (::access(daemon, X_OK) != 0) return;
  char folder[] = "/tmp/velmora-bus-XXXXXX";
  if (::mkdtemp(folder) == nullptr) return;
  folder_ = folder;
  const std::string config = folder_ + "/session.conf";
  // The temporary stream closes at the end of this statement, so the file is written out before
  // the daemon is forked.
  std::ofstream(config)
      << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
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
  // fgets blocks until the daemon prints its address, so the constructor returns only once that is
  // known. If the child exits first, the pipe reaches end of file and address_ stays empty.
  if (stream != nullptr && std::fgets(line, sizeof line, stream) != nullptr) {
    address_ = line;
    while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) {
      address_.pop_back();
    }
  }
  if (stream != nullptr) std::fclose(stream);
}

PrivateSessionBus::~PrivateSessionBus() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  // The error_code overload keeps a failed deletion from throwing out of the destructor.
  std::error_code error;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
}

bool FakeMediaPlayer::handleMessage(const QDBusMessage& message,
                                    const QDBusConnection& connection) {
  if (message.interface() == "org.freedesktop.DBus.Properties" && message.member() == "Get") {
    connection.send(message.createReply(QVariantList{QVariant::fromValue(QDBusVariant(status))}));
    return true;
  }
  // Other player methods are recorded and get an empty reply too; only Pause and Play change the
  // status a later Get returns.
  if (message.interface() == "org.mpris.MediaPlayer2.Player") {
    calls.push_back(message.member().toStdString());
    if (message.member() == "Pause") status = "Paused";
    if (message.member() == "Play") status = "Playing";
    connection.send(message.createReply());
    return true;
  }
  return false;
}

QString publishMediaPlayer(const std::string& address, FakeMediaPlayer* player) {
  // connectToBus returns the existing connection when a name is reused, so the counter gives each
  // call its own.
  static int published = 0;
  const QString name = QString("velmora-fake-player-%1").arg(++published);
  QDBusConnection connection = QDBusConnection::connectToBus(QString::fromStdString(address), name);
  if (!connection.isConnected() || !connection.registerService("org.mpris.MediaPlayer2.fake") ||
      !connection.registerVirtualObject("/org/mpris/MediaPlayer2", player)) {
    QDBusConnection::disconnectFromBus(name);
    return {};
  }
  return name;
}

}  // namespace platform::testing
