#pragma once
// The app launched headless on the built resources, for the settings and
// information screens pushed onto its navigation stack.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/TandriGUIAppDelegate.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/testing/AppHarness.h"

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<platform::testing::AppHarness>();
    if (platform::resourcePath("StoredPuzzles", "db").empty())
      GTEST_SKIP() << "the build tree's resources are not built";
    previousSink = platform::setLogSink([this](const std::string& text) { log.push_back(text); });
    harness->start(std::make_unique<TandriGUIAppDelegate>());
    delegate = TandriGUIAppDelegate::shared();
    ASSERT_NE(delegate, nullptr);
  }

  void TearDown() override {
    harness.reset();
    platform::setLogSink(previousSink);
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

  std::unique_ptr<platform::testing::AppHarness> harness;
  TandriGUIAppDelegate* delegate = nullptr;
  std::vector<std::string> log;
  platform::LogSink previousSink;
};
