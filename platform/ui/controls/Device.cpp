/*
 * Wraps the system's uname call, copying its fields into strings, and supplies a fixed model name.
 */
#include "platform/ui/controls/Device.h"

#include <sys/utsname.h>

namespace platform {

SystemName uname() {
  struct utsname names {};
  if (::uname(&names) != 0) return {};
  return {names.sysname, names.nodename, names.release, names.version, names.machine};
}

std::string Device::model() { return "Desktop"; }

}  // namespace platform
