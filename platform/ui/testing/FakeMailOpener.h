#pragma once
// A stand-in for the desktop's opener program: while it lives, "xdg-open" on
// PATH is a script that records the URL it is given and ends with `status`
// (after `runningSeconds`, as an opener running a mail program would).
// Without a status, PATH holds no opener at all.
#include <QTemporaryDir>
#include <QUrl>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

class FakeMailOpener {
 public:
  explicit FakeMailOpener(std::optional<int> status = 0, int runningSeconds = 0);
  ~FakeMailOpener();
  FakeMailOpener(const FakeMailOpener&) = delete;
  FakeMailOpener& operator=(const FakeMailOpener&) = delete;

  // The URLs the opener was given, oldest first.
  std::vector<QUrl> urls() const;

 private:
  QTemporaryDir folder_;
  std::optional<std::string> savedPath_;
};

}  // namespace platform::testing
