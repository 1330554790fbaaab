/*
 * Finds where the program writes its documents and where it reads its resources. For both, an
 * environment variable takes precedence over the built-in location. The path functions build on
 * the folder functions, which work out the folder anew on each call. Failures on the resource side
 * come back as empty strings.
 */
#include "platform/foundation/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/foundation/Log.h"

namespace platform {
namespace {
std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::filesystem::path executableFolder() {
  std::error_code error;
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // The empty path tells resourceFolder() that there is no place to search from.
  if (error) return {};
  return executable.parent_path();
}

bool isFolder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}
}  // namespace

std::string documentsFolder() {
  std::string folder = environmentValue("VELMORA_DOCUMENTS");
  if (folder.empty()) {
    // Without an application object Qt does not know our names yet.
    QString location = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    folder = (location + "/Velmora/Sudoku Velmora").toStdString();
  }
  if (!QDir().mkpath(QString::fromStdString(folder))) {
    // The path is returned even so, and a caller notices the failure only when it uses the folder.
    logLine("cannot create the documents folder %s", folder.c_str());
  }
  return folder;
}

std::string resourceFolder() {
  std::string folder = environmentValue("VELMORA_RESOURCES");
  if (!folder.empty()) return folder;
  std::filesystem::path executable = executableFolder();
  if (executable.empty()) return {};
  // The first existing folder wins. For an executable in /opt/app/bin these are
  // /opt/app/resources, /opt/app/bin/resources and /opt/app/share/sudoku-velmora, once the ".." is
  // resolved.
  for (const std::filesystem::path& candidate :
       {executable / ".." / "resources", executable / "resources",
        executable / ".." / "share" / "sudoku-velmora"}) {
    if (isFolder(candidate)) return candidate.lexically_normal().string();
  }
  return {};
}

std::string resourcePath(const std::string& name, const std::string& extension,
                         const std::string& subfolder) {
  std::string folder = resourceFolder();
  if (folder.empty() || name.empty()) return {};
  std::filesystem::path path(folder);
  if (!subfolder.empty()) path /= subfolder;
  // The dot is added only with an extension: "click" and "wav" give "click.wav".
  path /= extension.empty() ? name : name + "." + extension;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return {};
  return path.string();
}

std::string documentsPath(const std::string& fileName) {
  // Creates the folder if needed but not the file, which may not exist yet.
  return (std::filesystem::path(documentsFolder()) / fileName).string();
}

}  // namespace platform
