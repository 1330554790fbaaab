/*
 * Makes the signal-slot connections of a loaded layout and reports those that cannot work. Each is
 * checked for its signal, its slot and fitting arguments, in that order, before it is made. Faults
 * go to reportLayoutFailure(), which aborts unless a LayoutCheck is active. Checks nest through
 * activeCheck, each restoring its predecessor, so they must be destroyed in reverse order of
 * creation.
 */
#include "platform/ui/LayoutActions.h"

#include <QMetaMethod>
#include <cstdlib>

#include "platform/foundation/Log.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace platform {

namespace {

LayoutCheck* activeCheck = nullptr;

// SIGNAL() and SLOT() texts start with a code ('2' a signal, '1' a slot).
constexpr char kSignalCode = '2';

// Drops the code character: "2touchDown(platform::Control*)" becomes
// "touchDown(platform::Control*)". The text must not be empty.
QByteArray methodSignature(const char* method) {
  return QMetaObject::normalizedSignature(method + 1);
}

bool hasMethod(const QMetaObject* metaObject, const char* method) {
  const QByteArray signature = methodSignature(method);
  if (method[0] == kSignalCode) return metaObject->indexOfSignal(signature) >= 0;
  // indexOfMethod also finds signals and invokable methods, so a name accepted here can still be
  // refused by the connect itself.
  return metaObject->indexOfMethod(signature) >= 0;
}

std::string objectLabel(const QObject* object) {
  const QString name = object->objectName();
  return name.isEmpty() ? std::string(object->metaObject()->className()) : name.toStdString();
}

}  // namespace

void reportLayoutFailure(const std::string& message) {
  if (activeCheck) {
    activeCheck->failures_.push_back(message);
    return;
  }
  // Callers go on after reporting only while a check collects the faults; otherwise the process
  // ends here.
  logText(message + "\n");
  std::abort();
}

LayoutCheck::LayoutCheck(const QMetaObject* controllerClass)
    : controllerClass_(controllerClass), previous_(activeCheck) {
  activeCheck = this;
}

LayoutCheck::~LayoutCheck() { activeCheck = previous_; }

QObject* layoutActionTarget(QWidget* root) {
  auto* view = qobject_cast<View*>(root);
  if (view && view->viewController()) return view->viewController();
  return root;
}

void connectLayoutAction(const char* layoutName, QWidget* root, const QObject* sender,
                         const char* signal, const QObject* receiver, const char* slot) {
  const std::string where = std::string("layout ") + layoutName + ": ";
  if (!hasMethod(sender->metaObject(), signal)) {
    reportLayoutFailure(where + objectLabel(sender) + " (" + sender->metaObject()->className() +
                        ") has no signal " + methodSignature(signal).toStdString());
    return;
  }
  // Checking a layout without its controller: the controller's class stands in.
  const bool standIn = activeCheck && receiver == root && activeCheck->controllerClass_;
  const QMetaObject* receiverClass =
      standIn ? activeCheck->controllerClass_ : receiver->metaObject();
  if (!hasMethod(receiverClass, slot)) {
    reportLayoutFailure(where + "the action " + methodSignature(slot).toStdString() + " of " +
                        objectLabel(sender) + " does not exist in " + receiverClass->className());
    return;
  }
  // A slot may take fewer arguments than the signal sends, but those it takes must match in order:
  // touchUpInside(platform::Control*) also fits a slot without parameters.
  if (!QMetaObject::checkConnectArgs(methodSignature(signal), methodSignature(slot))) {
    reportLayoutFailure(where + "the action " + methodSignature(slot).toStdString() + " of " +
                        objectLabel(sender) + " does not take the arguments of " +
                        methodSignature(signal).toStdString());
    return;
  }
  // Only the controller's class is known here, not an object of it, so there is nothing to connect
  // to.
  if (standIn) return;
  if (!QObject::connect(sender, signal, receiver, slot)) {
    reportLayoutFailure(where + "cannot connect " + objectLabel(sender) + "'s " +
                        methodSignature(signal).toStdString() + " to " +
                        methodSignature(slot).toStdString());
  }
}

void finishLayout(QWidget* root) {
  // Inner views come first, so the root's layoutDidLoad() can rely on theirs having run.
  for (View* view : root->findChildren<View*>()) view->layoutDidLoad();
  if (auto* rootView = qobject_cast<View*>(root)) rootView->layoutDidLoad();
}

}  // namespace platform
