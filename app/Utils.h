#pragma once
// Class-level helpers of the application: the difficulty scale, the default
// settings, a random permutation, the device type, the mail draft, the
// database opening and the two click sounds. Never instantiated; no state of
// its own.
#include <cstdint>
#include <string>

struct sqlite3;
class SudokuPuzzle;
class TandriGUIAppDelegate;

class Utils {
 public:
  Utils() = delete;

  // Engine score -> 0 "Easy" (up to 2899), 1 "Medium" (2900..3699),
  // 2 "Hard" (3700..5799), 3 "Extreme!" (5800 and above).
  static int getDifficultyIndexFromScore(int score);
  // 0 "Easy", 1 "Medium", 2 "Hard", anything else "Extreme!".
  static std::string getDifficultyNameFromDifficultyIndex(int index);
  static std::string getDifficultyNameFromScore(int score);

  // The unique-solution test: `puzzle` solved holds exactly nine cells of 0
  // (the digit 1 fills nine cells of a solution, every cell of the solver's
  // two shared results). The puzzle is left as it was.
  static bool hasUniqueSolution(const SudokuPuzzle& puzzle);

  // Registers the eight boolean settings with their defaults; a stored value
  // always wins and nothing is written.
  static void initUserDefaults();

  // out[0..numElements-1] receives a random permutation of 0..numElements-1
  // (numElements >= 1), drawn from platform::random32().
  static void fillArrayWithUniqueRand(int32_t* out, int numElements);

  // 0 iPod, 1 first iPhone, 2 iPhone 3G, 3 any other device, 4 simulator.
  static int getDeviceType();
  static int deviceTypeFor(const std::string& model, const std::string& machine);

  // Hands a mail draft to the desktop's mail program, which ends the app.
  // When no mail program takes it, the app stays and says so in an alert.
  static constexpr const char* kNoMailProgramTitle = "No Mail Program";
  static constexpr const char* kNoMailProgramMessage =
      "The mail draft could not be handed to a mail program.";
  static void sendEmailTo(const std::string& recipient, const std::string& subject,
                          const std::string& body);
  // The "mailto:" URL of a draft, each part percent-escaped.
  static std::string mailURL(const std::string& recipient, const std::string& subject,
                             const std::string& body);
  // Percent-escapes one part of a mailto URL: every character that may not
  // stand in a URL, and the delimiters "&", "=", "?", "#", "%" and "+", become
  // "%" and two upper-case hexadecimal digits.
  static std::string escapeForURL(const std::string& text);

  // Opens the working database file (never creating it: a missing file fails
  // until the template is copied) and returns SQLite's result code; a failed
  // open is logged. *database is set even when the open fails, and the caller
  // closes it either way.
  static int openDB(sqlite3** database);
  // openDB on the database file at `path`.
  static int openDBAtPath(const std::string& path, sqlite3** database);

  // The delegate's button click ("sound56"); nothing without a delegate or player.
  static void playButtonClick(const TandriGUIAppDelegate* delegate);
  // The delegate's grid click ("sound55"), rewound to its start first;
  // nothing without a delegate or player.
  static void playGridClick(const TandriGUIAppDelegate* delegate);
};
