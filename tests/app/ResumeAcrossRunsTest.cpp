// The real app, twice, in a virtual X server: the first run starts an Easy
// game from the new-game screen, enters a digit and has its window closed;
// the second run resumes the saved game from the new-game screen and is
// closed again, and the game it stores still holds the digit. Clicks go
// through the X server (xdotool); the window is closed as a desktop closes
// it (WM_DELETE_WINDOW). ctest runs it under xvfb-run.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/PuzzleDatabase.h"
#include "app/game/BoardLayout.h"

namespace {

namespace fs = std::filesystem;

const std::string easyGivens =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
constexpr int easyScore = 2601;
// An empty cell of the givens and the digit entered there.
constexpr int entryRow = 0;
constexpr int entryColumn = 2;
constexpr int entryDigit = 4;
// Longer than a screen's slide, during which touches are ignored.
constexpr double afterASlideSeconds = 1.5;
constexpr int processDeadlineMs = 30000;

int appendRow(void* context, int columnCount, char** values, char** /*names*/) {
  auto* rows = static_cast<std::vector<std::string>*>(context);
  for (int column = 0; column < columnCount; ++column)
    rows->emplace_back(values[column] != nullptr ? values[column] : "");
  return 0;
}

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

QString xdotool(const QStringList& arguments) {
  QProcess process;
  process.start("xdotool", arguments);
  process.waitForFinished(processDeadlineMs);
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A point of the window, in points.
struct WindowPoint {
  int x = 0;
  int y = 0;
};

void clickAt(const QString& window, WindowPoint point) {
  xdotool({"mousemove", "--window", window, "--sync", QString::number(point.x),
           QString::number(point.y), "click", "1"});
}

// The centre of a widget of a screen's layout file (app/<layout>); every
// screen fills the window.
bool layoutCentre(const char* layoutFile, const std::string& objectName, WindowPoint& point) {
  QFile layout(QString(VELMORA_SOURCE_DIR) + "/app/" + layoutFile);
  if (!layout.open(QIODevice::ReadOnly)) return false;
  const QString text = QString::fromUtf8(layout.readAll());
  const QRegularExpression widget(
      "name=\"" + QString::fromStdString(objectName) +
      "\">\\s*<property name=\"geometry\">\\s*<rect><x>(\\d+)</x><y>(\\d+)</y><width>(\\d+)</"
      "width><height>(\\d+)</height>");
  const QRegularExpressionMatch match = widget.match(text);
  if (!match.hasMatch()) return false;
  point.x = match.captured(1).toInt() + match.captured(3).toInt() / 2;
  point.y = match.captured(2).toInt() + match.captured(4).toInt() / 2;
  return true;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// Asks the window to close as a desktop's close button does. The request is
// checked, which waits until the X server has handled it: a request still
// unread when its connection closes is dropped with the connection.
bool closeWindow(const QString& window) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) != 0) {
    xcb_disconnect(connection);
    return false;
  }
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window.toUInt();
  event.type = internAtom(connection, "WM_PROTOCOLS");
  event.data.data32[0] = internAtom(connection, "WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  bool handled = false;
  if (event.type != XCB_ATOM_NONE && event.data.data32[0] != XCB_ATOM_NONE) {
    const xcb_void_cookie_t sent =
        xcb_send_event_checked(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char*>(&event));
    xcb_generic_error_t* error = xcb_request_check(connection, sent);
    handled = error == nullptr;
    std::free(error);
  }
  xcb_disconnect(connection);
  return handled;
}

class ResumeAcrossRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "resume_window_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
    const char* platformName = std::getenv("QT_QPA_PLATFORM");
    if (std::getenv("DISPLAY") == nullptr || platformName == nullptr ||
        std::string(platformName) != "xcb")
      GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (ctest runs it under xvfb-run)";
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is missing";
    templatePath = fs::path(VELMORA_APP_EXECUTABLE).parent_path().parent_path() / "resources" /
                   PuzzleDatabase::fileName;
    if (!fs::exists(templatePath)) GTEST_SKIP() << "the build tree's resources are not built";

    folder = fs::temp_directory_path() / ("velmora-resume-runs-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "documents");
    databasePath = (folder / "documents" / PuzzleDatabase::fileName).string();
    fs::copy_file(templatePath, databasePath);
    // A full Easy stack of one puzzle: the game's givens are known.
    for (int i = 0; i < 24; ++i) {
      ASSERT_EQ(runSql("INSERT INTO PuzzleCache (fixedCells, score, difficulty) VALUES ('" +
                       easyGivens + "', " + std::to_string(easyScore) + ", 0);"),
                SQLITE_OK);
    }
  }

  void TearDown() override {
    if (app.state() != QProcess::NotRunning) {
      app.kill();
      app.waitForFinished(processDeadlineMs);
    }
    if (!folder.empty()) fs::remove_all(folder);
  }

  int runSql(const std::string& sql, std::vector<std::string>* rows = nullptr) {
    sqlite3* database = nullptr;
    sqlite3_open(databasePath.c_str(), &database);
    sqlite3_busy_timeout(database, 10000);
    const int result =
        sqlite3_exec(database, sql.c_str(), rows ? appendRow : nullptr, rows, nullptr);
    sqlite3_close(database);
    return result;
  }

  int cachedEasyPuzzles() {
    std::vector<std::string> rows;
    runSql("SELECT COUNT(*) FROM PuzzleCache WHERE fixedCells='" + easyGivens + "';", &rows);
    return rows.empty() ? -1 : std::atoi(rows[0].c_str());
  }

  // currentCells and lastPlayed of the saved game, or none.
  std::vector<std::string> savedGame() {
    std::vector<std::string> rows;
    runSql("SELECT currentCells, lastPlayed FROM CurrentPuzzle;", &rows);
    return rows;
  }

  // Starts the app and answers its window.
  QString startApp() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VELMORA_DOCUMENTS",
                       QString::fromStdString((folder / "documents").string()));
    environment.insert("VELMORA_SETTINGS",
                       QString::fromStdString((folder / "settings.ini").string()));
    environment.insert("SDL_AUDIODRIVER", "dummy");
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::MergedChannels);
    output.clear();
    app.start(VELMORA_APP_EXECUTABLE, {});
    if (!app.waitForStarted(processDeadlineMs)) return {};
    const QStringList windows = appWindows(true);
    // Clicks count once the app has become active; on a busy machine that
    // can come well after the window shows.
    if (!waitForOutput("did become active\n")) return {};
    pause(afterASlideSeconds);  // the first frame is drawn
    return windows.isEmpty() ? QString() : windows.first();
  }

  // Waits until the app has written `line`; what it wrote goes to the log.
  bool waitForOutput(const std::string& line) {
    QElapsedTimer waited;
    waited.start();
    while (output.find(line) == std::string::npos) {
      if (waited.elapsed() > processDeadlineMs || app.state() != QProcess::Running) {
        log += "the app did not write \"" + line + "\"\n";
        return false;
      }
      app.waitForReadyRead(100);
      readOutput();
    }
    return true;
  }

  // What the app wrote since the last read, added to `output` and the log.
  void readOutput() {
    const std::string text = QString::fromUtf8(app.readAll()).toStdString();
    output += text;
    log += text;
  }

  // The app's own mapped windows, never another program's on the same
  // display: xdotool matches windows that meet any of the conditions unless
  // told --all. With `wait`, waits until there is one.
  QStringList appWindows(bool wait) {
    const QString pid = QString::number(app.processId());
    QStringList arguments = {"search", "--all", "--onlyvisible", "--pid", pid};
    if (wait) arguments << "--sync";
    arguments.append({"--classname", "sudoku-velmora"});
    return xdotool(arguments).split('\n', Qt::SkipEmptyParts);
  }

  // Closes the app's window and waits for the app to end.
  bool closeApp() {
    const QStringList windows = appWindows(false);
    if (windows.isEmpty()) {
      log += "the app shows no window to close\n";
      return false;
    }
    for (const QString& window : windows) {
      if (!closeWindow(window)) {
        log += "the close request to window " + window.toStdString() + " failed\n";
        return false;
      }
    }
    const bool ended = app.waitForFinished(processDeadlineMs);
    if (!ended && !QStandardPaths::findExecutable("gdb").isEmpty()) {
      // Where the app stands, for the failure message.
      QProcess gdb;
      gdb.setProcessChannelMode(QProcess::MergedChannels);
      gdb.start("gdb", {"-batch", "-ex", "thread apply all bt 12", "-p",
                        QString::number(app.processId())});
      gdb.waitForFinished(processDeadlineMs);
      log += QString::fromUtf8(gdb.readAll()).toStdString();
    }
    readOutput();
    return ended && app.exitCode() == 0;
  }

  fs::path folder;
  fs::path templatePath;
  std::string databasePath;
  QProcess app;
  std::string log;     // the test's notes and all the app wrote
  std::string output;  // what the app wrote in this run
};

TEST_F(ResumeAcrossRuns, AGameLeftByClosingTheWindowIsResumedWithItsEntry) {
  WindowPoint menuNewGame, resume, easy, digit;
  ASSERT_TRUE(layoutCentre("menu/RootViewController.ui", "newGameButton", menuNewGame));
  ASSERT_TRUE(layoutCentre("menu/NewGameViewController.ui", "resumePreviousButton", resume));
  ASSERT_TRUE(layoutCentre("menu/NewGameViewController.ui", "easyButton", easy));
  ASSERT_TRUE(layoutCentre("game/TandriGUIViewController.ui",
                           "digit" + std::to_string(entryDigit) + "Button", digit));
  const WindowPoint entryCell{board::cellCentre(entryColumn), board::cellCentre(entryRow)};

  // First run: an Easy game, one digit, the window closed.
  QString window = startApp();
  ASSERT_FALSE(window.isEmpty());
  clickAt(window, menuNewGame);
  pause(afterASlideSeconds);
  for (int attempt = 0; attempt < 20 && cachedEasyPuzzles() == 24; ++attempt) {
    clickAt(window, easy);
    pause(0.5);
  }
  readOutput();
  ASSERT_EQ(cachedEasyPuzzles(), 23) << "the Easy button took one puzzle\n" << log;
  pause(afterASlideSeconds);
  clickAt(window, entryCell);
  clickAt(window, digit);
  ASSERT_TRUE(closeApp()) << log;
  std::vector<std::string> saved = savedGame();
  ASSERT_EQ(saved.size(), 2u) << log;
  EXPECT_EQ(saved[0][entryRow * 9 + entryColumn], '0' + entryDigit) << saved[0];
  const std::string firstSave = saved[1];

  // Second run: resumed from the new-game screen, closed again; the game
  // stores what its board shows.
  pause(1.1);  // a later save has a later lastPlayed text
  window = startApp();
  ASSERT_FALSE(window.isEmpty());
  clickAt(window, menuNewGame);
  pause(afterASlideSeconds);
  clickAt(window, resume);
  pause(afterASlideSeconds);
  ASSERT_TRUE(closeApp()) << log;
  saved = savedGame();
  ASSERT_EQ(saved.size(), 2u) << log;
  EXPECT_NE(saved[1], firstSave) << "the resumed game stored itself again\n" << log;
  EXPECT_EQ(saved[0][entryRow * 9 + entryColumn], '0' + entryDigit) << saved[0];
}

}  // namespace
