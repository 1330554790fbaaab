/*
 * Keeps the session's state in process-wide variables that the functions read and write under one
 * mutex, so they can be called from several threads. Setting the category does not require
 * initialize() to have run.
 */
#include "platform/audio/AudioSession.h"

#include <mutex>

namespace platform::AudioSession {
namespace {
std::mutex sessionMutex;
bool initialized = false;
uint32_t currentCategory = categoryAmbientSound;
int applications = 0;
}  // namespace

bool initialize() {
  std::lock_guard<std::mutex> guard(sessionMutex);
  if (initialized) return false;
  initialized = true;
  return true;
}

bool isInitialized() {
  std::lock_guard<std::mutex> guard(sessionMutex);
  return initialized;
}

bool setProperty(uint32_t property, uint32_t value) {
  if (property != categoryProperty) return false;
  std::lock_guard<std::mutex> guard(sessionMutex);
  currentCategory = value;
  // Counts each accepted call, even when the category stays the same; a rejected property returns
  // earlier and is not counted.
  ++applications;
  return true;
}

uint32_t category() {
  std::lock_guard<std::mutex> guard(sessionMutex);
  return currentCategory;
}

int categoryApplications() {
  std::lock_guard<std::mutex> guard(sessionMutex);
  return applications;
}

void resetForTesting() {
  std::lock_guard<std::mutex> guard(sessionMutex);
  initialized = false;
  currentCategory = categoryAmbientSound;
  applications = 0;
}

}  // namespace platform::AudioSession
