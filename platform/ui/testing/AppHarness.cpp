/*
 * Runs the application inside a test process and drives it with synthetic mouse events. The
 * constructor points the environment at a temporary folder and creates the QApplication if there
 * is none; start or startWithRoot then launches the application. Taps and queries work on the
 * widgets visible at that moment, found by point, object name or text. The destructor takes the
 * windows and the application down, then puts back the environment and the transition duration for
 * the next test.
 */
#include "platform/ui/testing/AppHarness.h"

#include <QApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

namespace platform::testing {

namespace {

// Tells an unset variable (nullopt) from an empty one, so the destructor knows whether to unset or
// to restore it.
std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

// Walks the meta-object chain from the object's own class upwards and compares names, so callers
// need the full name with its namespace but not the class's header.
bool inherits(const QObject* object, const char* className) {
  for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass()) {
    if (std::strcmp(meta->className(), className) == 0) return true;
  }
  return false;
}

QString textProperty(const QObject* object) {
  for (const char* name : {"text", "title"}) {
    const QVariant value = object->property(name);
    // The first usable property wins even when its value is empty: a widget with an empty "text"
    // does not fall back to "title".
    if (value.isValid() && value.canConvert<QString>()) return value.toString();
  }
  return QString();
}

// Our visible top-level widgets, the key window last (frontmost).
std::vector<QWidget*> visibleWindows() {
  std::vector<QWidget*> windows;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget != Window::keyWindow()) windows.push_back(widget);
  }
  if (Window* key = Window::keyWindow(); key && key->isVisible())
    windows.insert(windows.begin(), key);
  return windows;
}

// Visible widgets of a window, children after parents, later siblings after
// earlier ones (so the last match is the frontmost).
void collectVisible(QWidget* widget, std::vector<QWidget*>& out) {
  // A hidden widget ends the walk for its whole subtree.
  if (!widget->isVisible()) return;
  out.push_back(widget);
  for (QObject* child : widget->children()) {
    // Child widgets that are windows are skipped here because visibleWindows lists them as
    // top-level widgets; otherwise they would appear twice.
    if (auto* childWidget = qobject_cast<QWidget*>(child);
        childWidget && !childWidget->isWindow()) {
      collectVisible(childWidget, out);
    }
  }
}

std::vector<QWidget*> allVisibleWidgets() {
  std::vector<QWidget*> widgets;
  for (QWidget* window : visibleWindows()) collectVisible(window, widgets);
  return widgets;
}

}  // namespace

AppHarness::AppHarness() {
  auto set = [this](const char* name, const std::string& value, bool onlyIfUnset) {
    const auto previous = environment(name);
    // A value that was already there is kept and not recorded, so the destructor leaves it alone
    // as well.
    if (onlyIfUnset && previous) return;
    savedEnvironment_.emplace_back(name, previous);
    ::setenv(name, value.c_str(), 1);
  };
  std::string pattern =
      (std::filesystem::temp_directory_path() / "velmora-harness-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, which is why the pattern is a modifiable
  // string.
  if (::mkdtemp(pattern.data())) folder_ = pattern;
  documentsFolder_ = folder_ + "/Documents";
  settingsFile_ = folder_ + "/settings.ini";
  std::filesystem::create_directories(documentsFolder_);

  set("QT_QPA_PLATFORM", "offscreen", true);
  set("SDL_AUDIODRIVER", "dummy", true);
  set("VELMORA_DOCUMENTS", documentsFolder_, false);
  set("VELMORA_SETTINGS", settingsFile_, false);
  set("VELMORA_RESOURCES", VELMORA_BUILD_RESOURCES, true);
  // Comes after the settings path has been set, so that defaults from before do not carry over
  // into this test.
  UserDefaults::resetStandard();

  // Qt reads QT_QPA_PLATFORM while the QApplication is being constructed, so the variables above
  // must be set first. Later harnesses in the same process reuse this instance.
  if (!QCoreApplication::instance()) {
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("Sudoku Velmora"));
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "velmora-tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // for the whole test process
  }
  installMainRunLoop();
  // Saved before it is zeroed; the destructor puts it back.
  transitionDuration_ = NavigationController::transitionDuration();
  NavigationController::setTransitionDuration(0);
}

AppHarness::~AppHarness() {
  // Read before the application is deleted, as it is needed further down to decide whether the
  // quit mark has to be cleared.
  const bool terminated = application_ && application_->isTerminating();
  if (application_) application_->drainReleases();
  navigation_.reset();
  ownWindow_.reset();
  delete application_;
  application_ = nullptr;
  // Windows the application left open (its window, alerts) go too.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // Hidden Window objects are collected too, not just the widgets on screen.
    if (widget->isVisible() || qobject_cast<Window*>(widget)) {
      widget->hide();
      widget->deleteLater();
    }
  }
  // processEvents alone does not promise to carry out deleteLater, so these events are sent
  // explicitly. The second round catches deletions requested while the events in between were
  // handled.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (terminated) {
    // Quitting marks the thread so that every later event loop returns at
    // once; a run of the main loop clears the mark for the next test.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
  }
  UserDefaults::resetStandard();
  NavigationController::setTransitionDuration(transitionDuration_);
  // Undone newest first, so if a name had been set twice, its oldest value would be the one left
  // standing.
  for (auto it = savedEnvironment_.rbegin(); it != savedEnvironment_.rend(); ++it) {
    if (it->second)
      ::setenv(it->first.c_str(), it->second->c_str(), 1);
    else
      ::unsetenv(it->first.c_str());
  }
  // The error_code overload reports a failed removal here instead of throwing out of the
  // destructor.
  std::error_code error;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
}

// Launch comes before activation, and the pending events run before the test goes on. The delegate
// may be null, as startWithRoot passes it. The destructor deletes the application.
void AppHarness::start(std::unique_ptr<ApplicationDelegate> delegate) {
  application_ = new Application(std::move(delegate));
  application_->launch();
  application_->becomeActive();
  processEvents();
}

NavigationController& AppHarness::startWithRoot(std::shared_ptr<ViewController> root) {
  start(nullptr);
  // Held by the harness, so the returned reference does not outlive it.
  navigation_ = std::make_shared<NavigationController>(std::move(root));
  ownWindow_ = std::make_unique<Window>();
  ownWindow_->addSubview(navigation_->view());
  // window() looks for the key window, so making this one key is what directs touches and
  // screenshots to it.
  ownWindow_->makeKeyAndVisible();
  processEvents();
  return *navigation_;
}

Window* AppHarness::window() const { return Window::keyWindow(); }

QWidget* AppHarness::touchTarget(Point windowPoint, QPointF& local) const {
  Window* w = window();
  if (!w) return nullptr;
  // floor, not truncation: a point at -0.5 becomes -1 and misses the window, where truncation
  // would give 0 and hit its edge.
  const QPoint whole(int(std::floor(windowPoint.x)), int(std::floor(windowPoint.y)));
  if (!w->rect().contains(whole)) return nullptr;
  QWidget* target = w->childAt(whole);
  // childAt returns null over bare window area, so the window itself takes the touch.
  if (!target) target = w;
  local = target->mapFrom(w, QPointF(windowPoint.x, windowPoint.y));
  return target;
}

void AppHarness::sendMouse(QWidget* target, int type, Point windowPoint) {
  QWidget* top = target->window();
  const QPointF scene(windowPoint.x, windowPoint.y);
  const QPointF local = target == top ? scene : target->mapFrom(top, scene);
  const QPointF global = top->mapToGlobal(scene);
  const auto eventType = QEvent::Type(type);
  // Follows Qt's convention: a move has no causing button but reports the left one as held, and a
  // release names the left button but reports none as still held.
  const Qt::MouseButton button = eventType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons buttons =
      eventType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(eventType, local, scene, global, button, buttons, Qt::NoModifier);
  // sendEvent is synchronous: the handlers have run by the time this returns and may have deleted
  // the target.
  QApplication::sendEvent(target, &event);
}

bool AppHarness::press(Point windowPoint) {
  QPointF local;
  QWidget* target = touchTarget(windowPoint, local);
  if (!target) return false;
  // Remembered so that later moves and the release go to the widget that took the press, wherever
  // the point is by then.
  pressed_ = target;
  sendMouse(target, QEvent::MouseButtonPress, windowPoint);
  return true;
}

void AppHarness::moveTo(Point windowPoint) {
  if (pressed_) sendMouse(pressed_, QEvent::MouseMove, windowPoint);
}

void AppHarness::release(Point windowPoint) {
  if (!pressed_) return;
  QWidget* target = pressed_;
  // Cleared before the event is sent, so a press made from within the release handler is not wiped
  // out afterwards.
  pressed_ = nullptr;
  sendMouse(target, QEvent::MouseButtonRelease, windowPoint);
}

bool AppHarness::tap(Point windowPoint) {
  if (!press(windowPoint)) return false;
  // The press may have removed its view (a screen that went): the release
  // then goes nowhere, as on the device.
  QPointer<QWidget> target(pressed_);
  if (!target) {
    pressed_ = nullptr;
    return true;
  }
  release(windowPoint);
  processEvents();
  return true;
}

bool AppHarness::tapWidget(QWidget* widget) {
  if (!widget || !widget->isVisible()) return false;
  QWidget* top = widget->window();
  const QPointF centre = widget->mapTo(top, QPointF(widget->width() / 2.0, widget->height() / 2.0));
  // The tap goes through hit testing at the centre, so a child or a widget lying on top receives
  // it. For a widget of 64 by 31 the centre is (32, 15.5) from its corner.
  if (top == window()) return tap({centre.x(), centre.y()});
  // Another window (e.g. an alert of its own): press and release there.
  QWidget* target = top->childAt(centre.toPoint());
  if (!target) target = top;
  // The press may delete the target; the guard then turns null and the release is left out.
  QPointer<QWidget> guard(target);
  sendMouse(target, QEvent::MouseButtonPress, {centre.x(), centre.y()});
  if (guard) sendMouse(target, QEvent::MouseButtonRelease, {centre.x(), centre.y()});
  processEvents();
  return true;
}

// An unknown name gives a null widget, which tapWidget answers with false.
bool AppHarness::tapObject(const QString& objectName) { return tapWidget(findObject(objectName)); }

bool AppHarness::waitFor(const std::function<bool()>& condition, double timeoutSeconds) {
  return runLoopUntil(condition, timeoutSeconds);
}

void AppHarness::processEvents(double seconds) {
  QCoreApplication::processEvents();
  // Lets views released with deleteLater really go before the test looks again; with zero seconds
  // only pending work is handled.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (seconds > 0) runLoopFor(seconds);
}

QWidget* AppHarness::findObject(const QString& objectName) const {
  QWidget* found = nullptr;
  for (QWidget* widget : allVisibleWidgets()) {
    // No early exit: with duplicate names the last visible match is returned.
    if (widget->objectName() == objectName) found = widget;
  }
  return found;
}

QString AppHarness::textOf(const QString& objectName) const {
  QWidget* widget = findObject(objectName);
  // An empty result can mean a missing widget as well as one without text.
  return widget ? textProperty(widget) : QString();
}

QStringList AppHarness::visibleTexts() const {
  std::vector<std::pair<QPoint, QString>> texts;
  for (QWidget* widget : allVisibleWidgets()) {
    const QString text = textProperty(widget);
    if (!text.isEmpty()) texts.emplace_back(widget->mapToGlobal(QPoint(0, 0)), text);
  }
  // Puts the texts in reading order by their top-left corners: (10, 40), then (200, 40), then (0,
  // 80). Rows are compared exactly, so one pixel of height outranks any x. Equal corners keep
  // their order of collection.
  std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
    return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
  });
  QStringList result;
  for (const auto& entry : texts) result << entry.second;
  return result;
}

std::optional<AlertInfo> AppHarness::visibleAlert() const {
  QWidget* alert = nullptr;
  for (QWidget* widget : allVisibleWidgets()) {
    if (inherits(widget, "platform::AlertView")) alert = widget;
  }
  if (!alert) return std::nullopt;
  AlertInfo info;
  info.widget = alert;
  info.title = alert->property("title").toString();
  info.message = alert->property("message").toString();
  // The alert's own list is preferred; without that property the titles are gathered from the
  // visible controls inside it, where one without text adds an empty entry.
  const QVariant titles = alert->property("buttonTitles");
  if (titles.isValid()) {
    info.buttonTitles = titles.toStringList();
  } else {
    std::vector<QWidget*> inside;
    collectVisible(alert, inside);
    for (QWidget* widget : inside) {
      if (widget != alert && inherits(widget, "platform::Control"))
        info.buttonTitles << textProperty(widget);
    }
  }
  return info;
}

bool AppHarness::tapAlertButton(const QString& title) {
  const auto alert = visibleAlert();
  if (!alert) return false;
  std::vector<QWidget*> inside;
  collectVisible(alert->widget, inside);
  for (QWidget* widget : inside) {
    // Needs an exact title; with duplicates the first one collected is tapped.
    if (widget != alert->widget && inherits(widget, "platform::Control") &&
        textProperty(widget) == title) {
      return tapWidget(widget);
    }
  }
  return false;
}

QImage AppHarness::screenshot() const {
  Window* w = window();
  if (!w) return QImage();
  return w->grab().toImage();
}

std::string AppHarness::saveScreenshot(const std::string& name) const {
  const std::filesystem::path folder(VELMORA_SCREENSHOT_DIR);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string path = (folder / (name + ".png")).string();
  // With no key window the screenshot is a null image, whose save fails, so the caller gets an
  // empty string. A folder that could not be created also shows up here.
  if (!screenshot().save(QString::fromStdString(path), "PNG")) {
    logLine("could not save the screenshot %s", path.c_str());
    return std::string();
  }
  return path;
}

void AppHarness::resignActive() {
  if (application_) application_->resignActive();
  processEvents();
}

void AppHarness::becomeActive() {
  if (application_) application_->becomeActive();
  processEvents();
}

void AppHarness::terminate() {
  // The application object stays until the destructor, which checks isTerminating and clears the
  // quit mark.
  if (application_) application_->terminate();
  processEvents();
}

}  // namespace platform::testing
