/*
 * Keeps settings as text in an INI file through QSettings, with registered defaults in memory
 * behind them. The typed getters go through objectForKey(), which looks in the settings first and
 * the defaults second, and convert whatever type comes back. The setters go through store(), which
 * turns the value into text and writes the file at once. One mutex guards the settings and the
 * defaults, another the shared instance.
 */
#include "platform/foundation/UserDefaults.h"

#include <QSettings>
#include <QString>
#include <QVariant>
#include <cstdlib>

#include "platform/foundation/Log.h"

namespace platform {
namespace {
std::mutex standardMutex;
std::shared_ptr<UserDefaults> standardDefaults;

std::string defaultSettingsPath() {
  // A variable that is set but empty counts as unset. The native QSettings is made only to learn
  // its file name.
  const char* path = std::getenv("VELMORA_SETTINGS");
  if (path != nullptr && *path != '\0') return path;
  QSettings native(QSettings::NativeFormat, QSettings::UserScope, "Velmora", "Sudoku Velmora");
  return native.fileName().toStdString();
}

// Looks at the first letter, then falls back to a number: "YES" and "12" are true, "no" and "0"
// are false.
bool textIsTrue(const std::string& text) {
  if (text.empty()) return false;
  char first = text[0];
  if (first == 'Y' || first == 'y' || first == 'T' || first == 't') return true;
  return std::atoi(text.c_str()) != 0;
}

std::string toText(const DefaultsValue& value) {
  if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "1" : "0";
  if (const int* number = std::get_if<int>(&value)) return std::to_string(*number);
  if (const double* number = std::get_if<double>(&value)) {
    // Seventeen significant digits bring the same double back when parsed; 0.1 is written as
    // 0.10000000000000001.
    return QString::number(*number, 'g', 17).toStdString();
  }
  return std::get<std::string>(value);
}
}  // namespace

std::shared_ptr<UserDefaults> UserDefaults::standard() {
  std::lock_guard<std::mutex> guard(standardMutex);
  if (!standardDefaults) standardDefaults = std::make_shared<UserDefaults>(defaultSettingsPath());
  return standardDefaults;
}

// Code that still holds the old object can go on using it; the next standard() builds a new one
// and reads the environment again. The swap keeps the file write outside standardMutex.
void UserDefaults::resetStandard() {
  std::shared_ptr<UserDefaults> previous;
  {
    std::lock_guard<std::mutex> guard(standardMutex);
    previous.swap(standardDefaults);
  }
  if (previous) previous->synchronize();
}

UserDefaults::UserDefaults(const std::string& iniPath)
    : settings(std::make_unique<QSettings>(QString::fromStdString(iniPath), QSettings::IniFormat)) {
}

UserDefaults::~UserDefaults() { synchronize(); }

void UserDefaults::registerDefaults(const std::map<std::string, DefaultsValue>& defaults) {
  std::lock_guard<std::mutex> guard(mutex);
  for (const auto& [key, value] : defaults) registered[key] = value;
}

std::optional<DefaultsValue> UserDefaults::objectForKey(const std::string& key) const {
  std::lock_guard<std::mutex> guard(mutex);
  QString settingsKey = QString::fromStdString(key);
  // A stored value hides the registered one even when its text is empty. After setInteger(5) the
  // result is the string "5", while a registered 5 is still an int, so the getters must handle
  // both.
  if (settings->contains(settingsKey)) {
    // The file keeps text: stored values come back as strings.
    return DefaultsValue(settings->value(settingsKey).toString().toStdString());
  }
  auto found = registered.find(key);
  if (found != registered.end()) return found->second;
  return std::nullopt;
}

bool UserDefaults::boolForKey(const std::string& key) const {
  std::optional<DefaultsValue> value = objectForKey(key);
  if (!value) return false;
  if (const bool* flag = std::get_if<bool>(&*value)) return *flag;
  if (const int* number = std::get_if<int>(&*value)) return *number != 0;
  if (const double* number = std::get_if<double>(&*value)) return *number != 0.0;
  return textIsTrue(std::get<std::string>(*value));
}

int UserDefaults::integerForKey(const std::string& key) const {
  std::optional<DefaultsValue> value = objectForKey(key);
  if (!value) return 0;
  if (const bool* flag = std::get_if<bool>(&*value)) return *flag ? 1 : 0;
  if (const int* number = std::get_if<int>(&*value)) return *number;
  // The cast drops the fraction, as atoi does for stored text: 2.9 and "2.9" both give 2.
  if (const double* number = std::get_if<double>(&*value)) return static_cast<int>(*number);
  return std::atoi(std::get<std::string>(*value).c_str());
}

double UserDefaults::doubleForKey(const std::string& key) const {
  std::optional<DefaultsValue> value = objectForKey(key);
  if (!value) return 0.0;
  if (const bool* flag = std::get_if<bool>(&*value)) return *flag ? 1.0 : 0.0;
  if (const int* number = std::get_if<int>(&*value)) return *number;
  if (const double* number = std::get_if<double>(&*value)) return *number;
  return std::atof(std::get<std::string>(*value).c_str());
}

std::string UserDefaults::stringForKey(const std::string& key) const {
  std::optional<DefaultsValue> value = objectForKey(key);
  // Stored text comes back unchanged; a registered true reads as "1", the same text setBool()
  // stores.
  return value ? toText(*value) : std::string();
}

void UserDefaults::setBool(bool value, const std::string& key) { store(key, value ? 1 : 0); }

void UserDefaults::setInteger(int value, const std::string& key) { store(key, value); }

void UserDefaults::setDouble(double value, const std::string& key) { store(key, value); }

void UserDefaults::setString(const std::string& value, const std::string& key) {
  store(key, value);
}

void UserDefaults::store(const std::string& key, const DefaultsValue& value) {
  std::lock_guard<std::mutex> guard(mutex);
  settings->setValue(QString::fromStdString(key), QString::fromStdString(toText(value)));
  writeFile();
}

// Afterwards a registered default for the key shows through again. QSettings also removes keys
// below this one, so removing "a" takes "a/b" with it.
void UserDefaults::removeObjectForKey(const std::string& key) {
  std::lock_guard<std::mutex> guard(mutex);
  settings->remove(QString::fromStdString(key));
  writeFile();
}

bool UserDefaults::synchronize() {
  std::lock_guard<std::mutex> guard(mutex);
  settings->sync();
  // A format error is the first read's; with nothing changed since, nothing
  // was written and nothing failed.
  return settings->status() != QSettings::AccessError;
}

// Call with the mutex held: this neither locks it nor may call synchronize(), which would lock it
// a second time. It may also replace the settings object, so no reference into that object may be
// kept across the call.
bool UserDefaults::writeFile() {
  settings->sync();
  const QByteArray fileName = settings->fileName().toUtf8();
  switch (settings->status()) {
    case QSettings::NoError:
      return true;
    case QSettings::AccessError:
      logLine("cannot write the settings file %s", fileName.constData());
      return false;
    case QSettings::FormatError:
      break;
  }
  // QSettings keeps the format error of its first read even after it has
  // rewritten the file; a fresh read of the file tells whether the rewrite
  // took. Until one does, the values stay in memory.
  auto reread = std::make_unique<QSettings>(settings->fileName(), QSettings::IniFormat);
  if (reread->status() != QSettings::NoError) {
    logLine("cannot write the settings file %s, which could not be read in full",
            fileName.constData());
    return false;
  }
  logLine(
      "the settings file %s could not be read in full: rewrote it with the values that could be "
      "read and the new ones",
      fileName.constData());
  // The fresh object carries no format error, so later writes take the NoError path instead of
  // rereading the file and logging this again.
  settings = std::move(reread);
  return true;
}

std::string UserDefaults::filePath() const {
  // Needed even for the name, because writeFile() can swap the settings object on another thread.
  std::lock_guard<std::mutex> guard(mutex);
  return settings->fileName().toStdString();
}

}  // namespace platform
