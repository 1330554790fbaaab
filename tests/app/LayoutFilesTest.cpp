// Every layout file of the app loads without a fault in its connections: each
// compiled layout is set up on a fresh root, its actions checked against the
// class that loads it, and any Qt warning or log line on the way fails it.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "AppLayoutList.h"
#include "platform/foundation/Log.h"
#include "platform/ui/LayoutActions.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/testing/AppHarness.h"

namespace {

std::vector<std::string>* capturedMessages = nullptr;

void captureQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtDebugMsg && type != QtInfoMsg && capturedMessages) {
    capturedMessages->push_back("Qt: " + message.toStdString());
  }
}

// Loads one form on a new root of its root class, as a controller's loadView
// would, and returns everything that went wrong.
template <class Form>
std::vector<std::string> loadLayout(const QMetaObject* controllerClass) {
  using Root = typename platform::detail::LayoutRoot<decltype(&Form::setupUi)>::type;
  std::vector<std::string> faults;
  capturedMessages = &faults;
  const QtMessageHandler previousHandler = qInstallMessageHandler(captureQtMessage);
  const platform::LogSink previousSink =
      platform::setLogSink([&](const std::string& line) { faults.push_back("log: " + line); });
  {
    platform::LayoutCheck check(controllerClass);
    Root root;
    Form form;
    form.setupUi(&root);
    faults.insert(faults.end(), check.failures().begin(), check.failures().end());
  }
  platform::setLogSink(previousSink);
  qInstallMessageHandler(previousHandler);
  capturedMessages = nullptr;
  return faults;
}

struct CompiledLayout {
  std::string path;  // relative to the source tree
  std::vector<std::string> (*load)(const QMetaObject*);
  const QMetaObject* controllerClass;
};

#define VELMORA_LAYOUT_ENTRY(path, Form, controller) {path, &loadLayout<Form>, controller},
const std::vector<CompiledLayout> kCompiledLayouts = {VELMORA_APP_LAYOUTS(VELMORA_LAYOUT_ENTRY)};
#undef VELMORA_LAYOUT_ENTRY

TEST(AppLayouts, EveryLayoutFileOfTheAppIsCompiledIntoIt) {
  const std::filesystem::path source(VELMORA_SOURCE_DIR);
  std::set<std::string> compiled;
  for (const CompiledLayout& layout : kCompiledLayouts) compiled.insert(layout.path);
  int found = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(source / "app")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".ui") continue;
    ++found;
    const std::string relative = std::filesystem::relative(entry.path(), source).string();
    EXPECT_TRUE(compiled.count(relative))
        << relative << " is not in velmora_add_layouts(app_core ...) of app/CMakeLists.txt";
  }
  EXPECT_GE(found, 1) << "no layout files under " << (source / "app");
}

TEST(AppLayouts, EveryCompiledLayoutLoadsWithoutAConnectionFault) {
  platform::testing::AppHarness harness;  // the QApplication and the resource folder
  for (const CompiledLayout& layout : kCompiledLayouts) {
    const std::vector<std::string> faults = layout.load(layout.controllerClass);
    for (const std::string& fault : faults) ADD_FAILURE() << layout.path << ": " << fault;
  }
}

}  // namespace
