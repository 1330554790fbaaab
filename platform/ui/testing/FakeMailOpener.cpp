/*
 * Swaps the process's PATH for the object's lifetime, so child processes find either a recording
 * script or no opener. The script and urls() share one file in the temporary folder.
 */
#include "platform/ui/testing/FakeMailOpener.h"

#include <QFile>
#include <cstdlib>

namespace platform::testing {

FakeMailOpener::FakeMailOpener(std::optional<int> status, int runningSeconds) {
  if (const char* path = std::getenv("PATH")) savedPath_ = path;
  std::string path = folder_.path().toStdString();
  if (status) {
    QFile script(folder_.filePath(QStringLiteral("xdg-open")));
    if (script.open(QIODevice::WriteOnly)) {
      const QString urls = folder_.filePath(QStringLiteral("urls"));
      // arg() fills only numbered markers, so printf's %s survives. The URL is appended before the
      // sleep, so urls() can see it while the script still runs.
      script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\nsleep %2\nexit %3\n")
                       .arg(urls)
                       .arg(runningSeconds)
                       .arg(*status)
                       .toUtf8());
      script.close();
      script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The old PATH follows the folder because the script itself looks up sleep there.
    if (savedPath_) path += ":" + *savedPath_;
  }  // else only the empty folder: no opener anywhere on PATH
  ::setenv("PATH", path.c_str(), 1);
}

FakeMailOpener::~FakeMailOpener() {
  if (savedPath_) {
    ::setenv("PATH", savedPath_->c_str(), 1);
  } else {
    ::unsetenv("PATH");
  }
}

std::vector<QUrl> FakeMailOpener::urls() const {
  std::vector<QUrl> urls;
  QFile file(folder_.filePath(QStringLiteral("urls")));
  // No file exists until the script first runs, which reads as no URLs.
  if (!file.open(QIODevice::ReadOnly)) return urls;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine().trimmed();
    if (!line.isEmpty()) urls.push_back(QUrl::fromEncoded(line, QUrl::StrictMode));
  }
  return urls;
}

}  // namespace platform::testing
