#pragma once
// Folders of the running program.
#include <string>

namespace platform {

// The documents folder: env VELMORA_DOCUMENTS when set, else the user's
// application data folder (~/.local/share/Velmora/Sudoku Velmora). Created
// when missing.
std::string documentsFolder();

// The read-only resource folder: env VELMORA_RESOURCES when set, else the
// first existing of <exe dir>/../resources, <exe dir>/resources and
// <exe dir>/../share/sudoku-velmora. Empty when none exists.
std::string resourceFolder();

// Path of the resource "<name>.<extension>" (subfolder may be "" or e.g.
// "images"); empty when the file does not exist.
std::string resourcePath(const std::string& name, const std::string& extension,
                         const std::string& subfolder = "");

// Path of a file in the documents folder (whether or not it exists).
std::string documentsPath(const std::string& fileName);

}  // namespace platform
