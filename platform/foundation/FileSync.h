#pragma once
// Flushing a file or a folder to the disk.
#include <string>

namespace platform {

// Writes what the system holds of the file or folder at `path` to the disk
// (fsync). A folder's flush makes its entries (a rename into it) durable.
// False on failure, with the reason in `error` when it is given.
bool syncToDisk(const std::string& path, std::string* error = nullptr);

}  // namespace platform
