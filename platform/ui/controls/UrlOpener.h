#pragma once
// Handing a URL or a mail draft to the desktop.
#include <functional>
#include <string>

namespace platform {

// Opens an already escaped URL with the desktop's handler for its scheme and
// answers whether the desktop took it; a URL the desktop refused is logged.
bool openURL(const std::string& url);

// How long a mail opener that has not ended counts as still running the mail
// program (a mail program that was not running yet may keep the opener going
// until it quits).
constexpr int kMailHandOverWaitMilliseconds = 5000;

// Hands an already escaped "mailto:" URL to the desktop's opener program
// (xdg-open from PATH, given the URL as its one argument). `answer` is called
// once, on the main thread and never before this returns, with whether the
// draft went to a mail program: the opener ended with status 0, or it still
// runs after kMailHandOverWaitMilliseconds. A draft handed over then ends the
// app, the opener left running; otherwise the reason is logged and the app
// goes on.
void handOverMailDraft(const std::string& mailURL, std::function<void(bool handedOver)> answer);

}  // namespace platform
