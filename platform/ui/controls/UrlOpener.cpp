/*
 * Parses a URL strictly, passes it to the desktop and reports success; after an accepted mailto
 * URL it schedules the app's end.
 */
#include "platform/ui/controls/UrlOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QTimer>
#include <QUrl>

#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"

namespace platform {

bool openURL(const std::string& url) {
  // Strict mode rejects malformed input instead of repairing it, so bad escapes end in the log.
  const QUrl parsed = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
  if (!parsed.isValid()) {
    logLine("cannot open URL %s: %s", url.c_str(), qPrintable(parsed.errorString()));
    return false;
  }
  if (!QDesktopServices::openUrl(parsed)) {
    logLine("the desktop did not open %s", url.c_str());
    return false;
  }
  if (parsed.scheme() == QLatin1String("mailto")) {
    // The mail program takes over; end once the current event is handled.
    QTimer::singleShot(0, [] {
      // Looked up when the timer fires, so an application deleted meanwhile is not used.
      if (Application* application = Application::shared()) {
        application->terminate();
      } else {
        QCoreApplication::quit();
      }
    });
  }
  return true;
}

}  // namespace platform
