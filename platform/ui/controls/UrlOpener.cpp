/*
 * Passes URLs to the desktop in two ways: openURL answers at once through QDesktopServices, while
 * handOverMailDraft runs xdg-open and answers later from the event loop. Both parse the text first
 * and refuse what does not parse. A mail draft's state is shared by the callbacks for process end,
 * failed start and timeout, and the first to settle it decides the answer.
 */
#include "platform/ui/controls/UrlOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <string>
#include <utility>

#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"

namespace platform {
namespace {

// Strict mode rejects malformed text instead of repairing it, so callers must test isValid() on
// the result.
QUrl parseURL(const std::string& url) {
  const QUrl parsed = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
  if (!parsed.isValid())
    logLine("cannot open URL %s: %s", url.c_str(), qPrintable(parsed.errorString()));
  return parsed;
}

void endTheApp() {
  if (Application* application = Application::shared()) {
    application->terminate();
  } else {
    QCoreApplication::quit();
  }
}

// One hand-over: answers once, then ends the app if the draft went.
struct MailHandOver {
  std::string url;
  std::function<void(bool)> answer;
  bool answered = false;

  // `reason` is read only when `handedOver` is false, so success may pass nullptr. The answer runs
  // before the app is told to end.
  void settle(bool handedOver, const char* reason) {
    if (answered) return;
    answered = true;
    if (!handedOver) logLine("the mail draft %s was not handed over: %s", url.c_str(), reason);
    // The member is emptied before the call, so what the callback captured is released once it
    // returns.
    if (answer) std::exchange(answer, nullptr)(handedOver);
    if (handedOver) endTheApp();
  }
};

}  // namespace

bool openURL(const std::string& url) {
  const QUrl parsed = parseURL(url);
  if (!parsed.isValid()) return false;
  if (!QDesktopServices::openUrl(parsed)) {
    logLine("the desktop did not open %s", url.c_str());
    return false;
  }
  return true;
}

void handOverMailDraft(const std::string& mailURL, std::function<void(bool handedOver)> answer) {
  auto handOver = std::make_shared<MailHandOver>();
  handOver->url = mailURL;
  handOver->answer = std::move(answer);
  const QUrl parsed = parseURL(mailURL);
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  // Points only at string literals, so the deferred lambda below can keep the bare pointer.
  const char* refusal = nullptr;
  if (!parsed.isValid()) {
    refusal = "not a valid URL";
  } else if (parsed.scheme() != QLatin1String("mailto")) {
    refusal = "not a mailto URL";
  } else if (opener.isEmpty()) {
    refusal = "no xdg-open on PATH";
  }
  if (refusal != nullptr) {
    QTimer::singleShot(0, [handOver, refusal] { handOver->settle(false, refusal); });
    return;
  }

  // Without a parent, and deleted only once it has ended: a mail program the
  // opener still runs when the app ends is left running.
  auto* process = new QProcess;
  process->setProgram(opener);
  // The encoded form is plain ASCII, and no shell is involved, so "&" or "?" needs no quoting.
  process->setArguments({QString::fromLatin1(parsed.toEncoded())});
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  QObject::connect(process, &QProcess::finished, process,
                   [handOver, process](int code, QProcess::ExitStatus status) {
                     process->deleteLater();
                     if (status == QProcess::NormalExit && code == 0) {
                       handOver->settle(true, nullptr);
                     } else if (status == QProcess::NormalExit) {
                       const std::string reason =
                           "xdg-open ended with status " + std::to_string(code);
                       handOver->settle(false, reason.c_str());
                     } else {
                       handOver->settle(false, "xdg-open crashed");
                     }
                   });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [handOver, process](QProcess::ProcessError error) {
                     // A crash also emits finished, which settles it there; a failed start does
                     // not, so the process is deleted here.
                     if (error != QProcess::FailedToStart) return;
                     process->deleteLater();
                     // Possibly still inside start().
                     QTimer::singleShot(
                         0, [handOver] { handOver->settle(false, "xdg-open did not start"); });
                   });
  // With the process as context, its deletion cancels the timer: status 3 after 200 ms answers
  // false, and the 5000 ms call never comes.
  QTimer::singleShot(kMailHandOverWaitMilliseconds, process,
                     [handOver] { handOver->settle(true, nullptr); });
  process->start();
}

}  // namespace platform
