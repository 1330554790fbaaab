#pragma once
// The app launched headless on the built resources, its log lines kept: the
// base of the screens' fixtures. Skips when the resources are not built.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "app/PuzzleDatabase.h"
#include "app/TandriGUIAppDelegate.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/testing/AppHarness.h"

class ScreenFixture : public ::testing::Test {
 public:
  void SetUp() override {
    harness = std::make_unique<platform::testing::AppHarness>();
    if (platform::resourcePath("StoredPuzzles", "db").empty())
      GTEST_SKIP() << "the build tree's resources are not built";
    previousSink = platform::setLogSink([this](const std::string& text) { log.push_back(text); });
    if (launchesAtSetUp()) launch();
  }

  void TearDown() override {
    harness.reset();
    platform::setLogSink(previousSink);
  }

  // Tests that prepare the database or the settings before the launch say no.
  virtual bool launchesAtSetUp() const { return true; }
  void launch() {
    harness->start(std::make_unique<TandriGUIAppDelegate>());
    delegate = TandriGUIAppDelegate::shared();
    ASSERT_NE(delegate, nullptr);
  }

  platform::NavigationController& navigation() { return *delegate->navigationController(); }
  std::shared_ptr<platform::UserDefaults> defaults() { return platform::UserDefaults::standard(); }

  // Pushes `screen` and answers it (the stack keeps it).
  template <class Screen>
  Screen& push(std::shared_ptr<Screen> screen) {
    Screen& shown = *screen;
    navigation().pushViewController(std::move(screen), /*animated=*/false);
    harness->processEvents();
    return shown;
  }

  // Rows of a query on the working database file, flattened.
  std::vector<std::string> query(const std::string& sql) const {
    std::vector<std::string> rows;
    sqlite3* database = nullptr;
    sqlite3_open(PuzzleDatabase::workingFilePath().c_str(), &database);
    sqlite3_exec(database, sql.c_str(), PuzzleDatabase::readRowsCallback, &rows, nullptr);
    sqlite3_close(database);
    return rows;
  }

  std::unique_ptr<platform::testing::AppHarness> harness;
  TandriGUIAppDelegate* delegate = nullptr;
  std::vector<std::string> log;
  platform::LogSink previousSink;
};
