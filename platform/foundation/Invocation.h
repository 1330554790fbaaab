#pragma once
// A reusable call with one argument: set the argument, then perform the call,
// typically on the main thread while the caller waits. The invocation neither
// owns nor copies what its argument points to.
#include <functional>
#include <memory>
#include <type_traits>

namespace platform {

class Invocation {
 public:
  using Operation = std::function<void(void* argument)>;

  explicit Invocation(Operation operation);

  // A typed operation: the argument set later must point to an `Argument`.
  template <typename Argument>
  static Invocation forOperation(std::function<void(Argument*)> operation) {
    return Invocation([operation = std::move(operation)](void* argument) {
      operation(static_cast<Argument*>(argument));
    });
  }

  // An operation on `target` that holds the target without owning it: the
  // call locks the target only while it runs (on the thread that runs it)
  // and does nothing once the target has gone. A background job calling a
  // screen through it never keeps the screen alive.
  template <typename Argument, typename Target>
  static Invocation forWeakTarget(
      std::weak_ptr<Target> target,
      std::type_identity_t<std::function<void(Target&, Argument*)>> operation) {
    return Invocation(
        [target = std::move(target), operation = std::move(operation)](void* argument) {
          if (const std::shared_ptr<Target> held = target.lock()) {
            operation(*held, static_cast<Argument*>(argument));
          }
        });
  }

  void setArgument(void* argument);
  void* argument() const;

  // Runs the operation with the current argument on the calling thread.
  void invoke() const;
  // Runs it on the main thread with the argument as set now; with
  // `waitUntilDone` returns only after the call has returned.
  void invokeOnMainThread(bool waitUntilDone) const;

 private:
  Operation operation_;
  void* argument_ = nullptr;
};

}  // namespace platform
