/*
 * Controls other programs' music players through blocking D-Bus calls. Each public operation lists
 * the bus names with the MPRIS prefix, asks each player for its status and, where needed, sends it
 * a command. The public operations hold the mutex throughout; the private helpers rely on that and
 * must not lock it themselves. pause() and play() are linked by pausedPlayers, so play() touches
 * only what pause() stopped.
 */
#include "platform/audio/MusicPlayer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <atomic>

namespace platform {
namespace {
const QString mprisPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString mprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString mprisPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// A player that does not answer within this time counts as absent.
constexpr int callTimeoutMilliseconds = 1000;

std::atomic<int> connectionCounter{0};

// An empty address selects Qt's shared session bus and ignores the name. Otherwise a connection
// already registered under the name is reused while it is connected, so the bus is joined again
// only after that connection was lost.
QDBusConnection connectionFor(const std::string& busAddress, const std::string& name) {
  if (busAddress.empty()) return QDBusConnection::sessionBus();
  QDBusConnection connection(QString::fromStdString(name));
  if (connection.isConnected()) return connection;
  return QDBusConnection::connectToBus(QString::fromStdString(busAddress),
                                       QString::fromStdString(name));
}
}  // namespace

std::shared_ptr<MusicPlayer> MusicPlayer::systemMusicPlayer() {
  static std::shared_ptr<MusicPlayer> player = std::make_shared<MusicPlayer>(std::string());
  return player;
}

// The counter gives each instance its own connection name; with a common name, destroying one
// instance would close the connection of another.
MusicPlayer::MusicPlayer(std::string address)
    : busAddress(std::move(address)),
      connectionName("velmora-music-" + std::to_string(connectionCounter.fetch_add(1))) {}

MusicPlayer::~MusicPlayer() {
  // A private connection is closed by its owner.
  if (!busAddress.empty())
    QDBusConnection::disconnectFromBus(QString::fromStdString(connectionName));
}

std::vector<std::string> MusicPlayer::playerNames() {
  QDBusConnection connection = connectionFor(busAddress, connectionName);
  if (!connection.isConnected()) return {};
  QDBusMessage request = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
  QDBusMessage reply = connection.call(request, QDBus::Block, callTimeoutMilliseconds);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  QStringList names = reply.arguments().first().toStringList();
  names.sort();
  std::vector<std::string> players;
  for (const QString& name : names) {
    if (name.startsWith(mprisPrefix)) players.push_back(name.toStdString());
  }
  return players;
}

std::string MusicPlayer::playbackStatus(const std::string& playerName) {
  QDBusConnection connection = connectionFor(busAddress, connectionName);
  QDBusMessage request = QDBusMessage::createMethodCall(
      QString::fromStdString(playerName), mprisPath,
      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  request << mprisPlayerInterface << QStringLiteral("PlaybackStatus");
  QDBusMessage reply = connection.call(request, QDBus::Block, callTimeoutMilliseconds);
  // A failed call gives an empty status, which callers treat as neither playing nor paused.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  QVariant value = reply.arguments().first();
  // The Properties interface wraps its answer in a D-Bus variant, which has to be unwrapped before
  // toString() can give the status.
  if (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
  return value.toString().toStdString();
}

bool MusicPlayer::call(const std::string& playerName, const char* method) {
  QDBusConnection connection = connectionFor(busAddress, connectionName);
  QDBusMessage request =
      QDBusMessage::createMethodCall(QString::fromStdString(playerName), mprisPath,
                                     mprisPlayerInterface, QString::fromLatin1(method));
  QDBusMessage reply = connection.call(request, QDBus::Block, callTimeoutMilliseconds);
  return reply.type() == QDBusMessage::ReplyMessage;
}

MusicPlayer::PlaybackState MusicPlayer::playbackState() {
  std::lock_guard<std::mutex> guard(mutex);
  bool anyPaused = false;
  for (const std::string& name : playerNames()) {
    std::string status = playbackStatus(name);
    // One playing player settles the result at once, while a paused one has to wait until the rest
    // have been asked.
    if (status == "Playing") return playing;
    if (status == "Paused") anyPaused = true;
  }
  return anyPaused ? paused : stopped;
}

void MusicPlayer::pause() {
  std::lock_guard<std::mutex> guard(mutex);
  for (const std::string& name : playerNames()) {
    if (playbackStatus(name) != "Playing") continue;
    // A player is remembered only after it answered the call with a normal reply, and is listed
    // once even if it is paused again before play().
    if (call(name, "Pause") &&
        std::find(pausedPlayers.begin(), pausedPlayers.end(), name) == pausedPlayers.end()) {
      pausedPlayers.push_back(name);
    }
  }
}

void MusicPlayer::play() {
  std::lock_guard<std::mutex> guard(mutex);
  std::vector<std::string> toResume;
  // Emptying the list first means that a second play() resumes nothing, and that a player which
  // fails to answer is not tried again.
  toResume.swap(pausedPlayers);
  for (const std::string& name : toResume) call(name, "Play");
}

}  // namespace platform
