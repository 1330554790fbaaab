/*
 * Flushes a file to disk through a descriptor opened just for that, reporting a failure as text.
 */
#include "platform/foundation/FileSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool syncToDisk(const std::string& path, std::string* error) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  int failure = descriptor < 0 ? errno : 0;
  if (descriptor >= 0) {
    int result;
    do {
      result = ::fsync(descriptor);
    } while (result != 0 && errno == EINTR);
    // errno is saved here because the close below may overwrite it.
    if (result != 0) failure = errno;
    ::close(descriptor);
  }
  if (failure != 0 && error != nullptr) *error = std::strerror(failure);
  return failure == 0;
}

}  // namespace platform
