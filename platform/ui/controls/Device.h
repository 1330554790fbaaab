#pragma once
// The machine the app runs on: its model name and the kernel's `uname` names.
#include <string>

namespace platform {

struct SystemName {
  std::string sysname;
  std::string nodename;
  std::string release;
  std::string version;
  std::string machine;  // e.g. "x86_64"
};

// The system's `uname`; fields are empty when the call fails.
SystemName uname();

class Device {
 public:
  // The current device's model name. On a desktop this is "Desktop", which
  // matches none of the handheld models the app tells apart.
  static std::string model();
};

}  // namespace platform
