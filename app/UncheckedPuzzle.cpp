/*
 * Creates the buffer and logs its engine puzzle's address at destruction.
 */
#include "app/UncheckedPuzzle.h"

#include "platform/foundation/Log.h"

UncheckedPuzzle::UncheckedPuzzle() = default;

UncheckedPuzzle::~UncheckedPuzzle() {
  platform::logLine("dealloc called (%p)\n", static_cast<void*>(puzzle_.get()));
}
