/*
 * Serves resource images by file name: the first request for a name decodes the file, and later
 * ones get a copy sharing the same pixels.
 */
#include <map>
#include <mutex>

#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Image.h"

namespace platform {

Image Image::named(const std::string& fileName) {
  static std::mutex mutex;
  static std::map<std::string, Image> loaded;  // also remembers misses
  // Held through the decode too, so that two threads asking for the same new name cannot both load
  // it.
  std::lock_guard<std::mutex> lock(mutex);
  auto found = loaded.find(fileName);
  if (found != loaded.end()) return found->second;

  Image image;
  const std::string folder = resourceFolder();
  if (folder.empty()) {
    logLine("no resource folder for image %s", fileName.c_str());
  } else if (fileName.find('/') != std::string::npos || fileName.find("..") != std::string::npos) {
    logLine("bad image name %s", fileName.c_str());
  } else {
    std::string error;
    image = Image::fromFile(folder + "/images/" + fileName, &error);
    if (image.isNull()) logLine("no image named %s: %s", fileName.c_str(), error.c_str());
  }
  loaded.emplace(fileName, image);
  return image;
}

}  // namespace platform
