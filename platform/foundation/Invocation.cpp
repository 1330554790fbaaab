#include "platform/foundation/Invocation.h"

#include "platform/foundation/MainThread.h"

namespace platform {

Invocation::Invocation(Operation operation) : operation_(std::move(operation)) {}

void Invocation::setArgument(void* argument) { argument_ = argument; }

void* Invocation::argument() const { return argument_; }

void Invocation::invoke() const {
  if (operation_) operation_(argument_);
}

void Invocation::invokeOnMainThread(bool waitUntilDone) const {
  if (!operation_) return;
  // Copies of the operation and the argument: the caller may set the next
  // argument or go away before a call that is not waited for has run.
  performOnMainThread([operation = operation_, argument = argument_] { operation(argument); },
                      waitUntilDone);
}

}  // namespace platform
