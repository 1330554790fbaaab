#pragma once
// A control's delegate pointer. A delegate that is a QObject is watched, so a
// delegate that has gone reads as none; only the guard is read then, never
// the delegate itself.
#include <QObject>
#include <QPointer>

namespace platform {

template <typename Delegate>
class GuardedDelegate {
 public:
  Delegate* get() const {
    if (isObject_ && object_.isNull()) return nullptr;
    return delegate_;
  }
  void set(Delegate* delegate) {
    delegate_ = delegate;
    object_ = delegate != nullptr ? dynamic_cast<QObject*>(delegate) : nullptr;
    isObject_ = object_ != nullptr;
  }

 private:
  Delegate* delegate_ = nullptr;
  QPointer<QObject> object_;
  bool isObject_ = false;
};

}  // namespace platform
