#pragma once
// User defaults: values stored in a settings file (QSettings), over an
// in-memory registration domain. A stored value always wins over a
// registered one; registered values are never written. Every set is
// written to the file at once. Safe from any thread.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

class QSettings;

namespace platform {

using DefaultsValue = std::variant<bool, int, double, std::string>;

class UserDefaults {
 public:
  // The process's defaults: the INI file named by VELMORA_SETTINGS when set,
  // else QSettings' default place for "Velmora" / "Sudoku Velmora".
  static std::shared_ptr<UserDefaults> standard();
  // Flushes and forgets the standard defaults; the next standard() opens the
  // file anew (for tests that change VELMORA_SETTINGS).
  static void resetStandard();

  // Defaults over the given INI file.
  explicit UserDefaults(const std::string& iniPath);
  ~UserDefaults();
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  // Adds to the registration domain; keys registered again take the new value.
  void registerDefaults(const std::map<std::string, DefaultsValue>& defaults);

  // Stored value, else registered value, else nothing.
  std::optional<DefaultsValue> objectForKey(const std::string& key) const;
  // Booleans of numbers (non-zero), of "YES"/"true"/"1" texts; false when absent.
  bool boolForKey(const std::string& key) const;
  int integerForKey(const std::string& key) const;
  double doubleForKey(const std::string& key) const;
  std::string stringForKey(const std::string& key) const;

  // Booleans are stored as the numbers 0 and 1.
  void setBool(bool value, const std::string& key);
  void setInteger(int value, const std::string& key);
  void setDouble(double value, const std::string& key);
  void setString(const std::string& value, const std::string& key);
  void removeObjectForKey(const std::string& key);

  // Writes pending changes to the file; false when the file cannot be written.
  bool synchronize();

  std::string filePath() const;

 private:
  void store(const std::string& key, const DefaultsValue& value);
  // Writes the changes just made and logs what became of the file; false
  // when it could not be written. Called with the mutex held.
  bool writeFile();

  mutable std::mutex mutex;
  std::unique_ptr<QSettings> settings;
  std::map<std::string, DefaultsValue> registered;
};

}  // namespace platform
