#pragma once
// Handing a URL to the desktop.
#include <string>

namespace platform {

// Opens an already escaped URL with the desktop's handler for its scheme and
// answers whether the desktop took it. A "mailto:" URL the desktop took then
// ends the app (the mail program takes over); a URL the desktop refused is
// logged and the app goes on.
bool openURL(const std::string& url);

}  // namespace platform
