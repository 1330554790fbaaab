#pragma once
// Included by the compiled layouts (see CompileLayout.cmake). Connections whose
// receiver is a layout's root widget go to the controller loading it. A
// connection that names a signal or slot that does not exist is a fault of
// the layout: loading it logs the layout, the sender and the missing name, and
// aborts (outlets are the form's members, so a missing one fails to compile).
#include <QObject>
#include <QWidget>
#include <string>
#include <vector>

namespace platform {

// The controller that owns `root` as its view, or `root` itself.
QObject* layoutActionTarget(QWidget* root);

// One connection of the layout `layoutName` loaded on `root`; `signal` and
// `slot` are SIGNAL()/SLOT() texts. Aborts when either is missing.
void connectLayoutAction(const char* layoutName, QWidget* root, const QObject* sender,
                         const char* signal, const QObject* receiver, const char* slot);

// The end of a layout's loading: every view under `root`, then `root`, gets
// View::layoutDidLoad.
void finishLayout(QWidget* root);

// A fault of a layout: logged and the process aborts, or, while a LayoutCheck
// exists, recorded there.
void reportLayoutFailure(const std::string& message);

// For tests that load a layout without the controller that owns it: while a
// check exists (on the main thread), failures are collected instead of
// aborting, and connections aimed at a root without a controller are checked
// against `controllerClass` (the class that loads the layout) and not made.
// With no class, they are checked against the root itself.
class LayoutCheck {
 public:
  explicit LayoutCheck(const QMetaObject* controllerClass = nullptr);
  ~LayoutCheck();
  LayoutCheck(const LayoutCheck&) = delete;
  LayoutCheck& operator=(const LayoutCheck&) = delete;

  // One line per fault: "<layout>: <what is missing>".
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  friend void reportLayoutFailure(const std::string&);
  friend void connectLayoutAction(const char*, QWidget*, const QObject*, const char*,
                                  const QObject*, const char*);

  const QMetaObject* controllerClass_;
  LayoutCheck* previous_;
  std::vector<std::string> failures_;
};

}  // namespace platform
