/*
 * Stateless helpers that screens and the delegate call directly. Most public calls are thin
 * wrappers over a second function that takes its inputs as arguments: the score goes through the
 * index to the name, the device type and the database opening pass platform values on, and the
 * mail draft is built as a URL before it is handed over. The click helpers borrow the delegate's
 * players and own nothing.
 */
#include "app/Utils.h"

#include <sqlite3.h>

#include <map>
#include <vector>

#include "app/AudioPlayer.h"
#include "app/PuzzleDatabase.h"
#include "app/TandriGUIAppDelegate.h"
#include "app/UserSettings.h"
#include "engine/SudokuPuzzle.h"
#include "platform/audio/AudioFilePlayer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/Device.h"
#include "platform/ui/controls/UrlOpener.h"

namespace {

// A statement that meets a file locked by another connection waits this long
// before it fails (the cache's generator thread writes while screens save).
constexpr int busyTimeoutMilliseconds = 5000;

}  // namespace

// The limits are exclusive and tested in rising order, so each test relies on the earlier ones
// having failed: 3699 fails the first and passes the second, giving 1, while 3700 gives 2.
// Negative scores give 0.
int Utils::getDifficultyIndexFromScore(int score) {
  if (score < 2900) return 0;
  if (score < 3700) return 1;
  if (score < 5800) return 2;
  return 3;
}

std::string Utils::getDifficultyNameFromDifficultyIndex(int index) {
  switch (index) {
    case 0:
      return "Easy";
    case 1:
      return "Medium";
    case 2:
      return "Hard";
    default:
      return "Extreme!";
  }
}

std::string Utils::getDifficultyNameFromScore(int score) {
  return getDifficultyNameFromDifficultyIndex(getDifficultyIndexFromScore(score));
}

void Utils::initUserDefaults() {
  std::map<std::string, platform::DefaultsValue> registration;
  for (const settings::Default& setting : settings::defaults)
    registration[setting.key] = setting.value;
  platform::UserDefaults::standard()->registerDefaults(registration);
}

// Draws without repeats in one pass: the first m slots of `work` hold the values not yet drawn.
// With n = 3 and draws k = 0, then k = 1, `out` becomes 0, 1, 2.
void Utils::fillArrayWithUniqueRand(int32_t* out, int numElements) {
  const int n = numElements;
  std::vector<int32_t> work(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) work[i] = i;
  for (int m = n; m >= 2; --m) {
    const uint32_t k = platform::random32() % static_cast<uint32_t>(m);
    out[n - m] = work[k];
    // The last undrawn value fills the hole before m shrinks; otherwise it would be lost and the
    // drawn one could come up again.
    work[k] = work[m - 1];
  }
  // One value is left in slot 0. For n = 1 the loop never runs and this writes the single 0.
  out[n - 1] = work[0];
}

int Utils::getDeviceType() {
  return deviceTypeFor(platform::Device::model(), platform::uname().machine);
}

// The model is tested before the machine, so an iPod gives 0 whatever its machine string. Matches
// are exact, and unknown strings fall through to 3.
int Utils::deviceTypeFor(const std::string& model, const std::string& machine) {
  if (model == "iPhone Simulator") return 4;
  if (model == "iPod Touch" || model == "iPod touch" || model == "iPod") return 0;
  if (machine == "iPhone1,1") return 1;
  if (machine == "iPhone1,2") return 2;
  return 3;
}

void Utils::sendEmailTo(const std::string& recipient, const std::string& subject,
                        const std::string& body) {
  // The callback captures nothing, so it may run after the caller's strings are gone.
  platform::handOverMailDraft(mailURL(recipient, subject, body), [](bool handedOver) {
    if (handedOver) return;  // the app ends
    auto* alert = new platform::AlertView(QString::fromLatin1(kNoMailProgramTitle),
                                          QString::fromLatin1(kNoMailProgramMessage), nullptr,
                                          QStringLiteral("OK"));
    alert->show();
  });
}

std::string Utils::mailURL(const std::string& recipient, const std::string& subject,
                           const std::string& body) {
  // Each part is escaped before joining, so an "&" in the subject becomes "%26" and cannot start
  // another field.
  return "mailto:?to=" + escapeForURL(recipient) + "&subject=" + escapeForURL(subject) +
         "&body=" + escapeForURL(body);
}

std::string Utils::escapeForURL(const std::string& text) {
  static const char hexDigits[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (char character : text) {
    // A signed char of 0x80 or above would be negative and index outside `hexDigits`. Escaping
    // works byte by byte: the UTF-8 pair C3 A9 becomes "%C3%A9".
    const auto code = static_cast<unsigned char>(character);
    const bool alphanumeric = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
                              (code >= '0' && code <= '9');
    // Characters that may stand in a URL and mean nothing inside one part of
    // a mailto query.
    static const std::string_view keptPunctuation = "-._~!$'()*,;:@/";
    if (alphanumeric ||
        (code < 0x80 && keptPunctuation.find(character) != std::string_view::npos)) {
      escaped += character;
    } else {
      escaped += '%';
      escaped += hexDigits[code >> 4];
      escaped += hexDigits[code & 0x0F];
    }
  }
  return escaped;
}

int Utils::openDB(sqlite3** database) {
  return openDBAtPath(PuzzleDatabase::workingFilePath(), database);
}

int Utils::openDBAtPath(const std::string& path, sqlite3** database) {
  // Never creates the file: an empty database made here would pass for the
  // template copy at every later launch.
  const int result = sqlite3_open_v2(path.c_str(), database, SQLITE_OPEN_READWRITE, nullptr);
  if (result == SQLITE_OK) {
    // The timeout belongs to the connection, so every newly opened handle needs it set.
    sqlite3_busy_timeout(*database, busyTimeoutMilliseconds);
  } else {
    // SQLite leaves the handle null when it cannot allocate one; the message then comes from the
    // result code alone.
    platform::logLine("cannot open the database %s: %s", path.c_str(),
                      *database != nullptr ? sqlite3_errmsg(*database) : sqlite3_errstr(result));
  }
  return result;
}

void Utils::playButtonClick(const TandriGUIAppDelegate* delegate) {
  if (delegate != nullptr && delegate->buttonClickPlayer() != nullptr)
    delegate->buttonClickPlayer()->playSound();
}

void Utils::playGridClick(const TandriGUIAppDelegate* delegate) {
  if (delegate == nullptr || delegate->gridClickPlayer() == nullptr) return;
  AudioPlayer* click = delegate->gridClickPlayer();
  // Without the rewind, a click still sounding from a quick earlier touch would not start over.
  if (click->soundPlayer()) click->soundPlayer()->setCurrentTime(0);
  click->playSound();
}

bool Utils::hasUniqueSolution(const SudokuPuzzle& puzzle) {
  const SudokuPuzzle::Result solution = puzzle.solve();
  int cellsHoldingZero = 0;
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      if (solution->getCellFromRow(row, column) == 0) ++cellsHoldingZero;
    }
  }
  // A full grid stores digit 1 as 0, giving nine zeros; a shared result, with one value
  // throughout, gives 81 or 0.
  return cellsHoldingZero == 9;
}
