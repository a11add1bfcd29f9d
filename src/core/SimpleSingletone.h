#pragma once
// A plain object made on first use, safe to reach from any thread: creation is
// serialised by a per-type lock and the pointer is published with acquire and
// release ordering, so a reader sees either nothing or a finished T.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "core/SdkLogger.h"
#include "engine/object/Runtime.h"

namespace Vantor::AppSDK::Core {

template <class T>
class SimpleSingletone {
 public:
  static T& Instance() {
    State& s = Slot();
    if (T* t = s.instance.load(std::memory_order_acquire)) return *t;
    std::lock_guard lock(s.syncobj);  // released on the way out, also when T's constructor throws
    if (T* t = s.instance.load(std::memory_order_relaxed)) return *t;
    SdkLogger::Info("SimpleSingletone: new instance created. type=" + engine::ReflectedNameOf(typeid(T)));
    s.owned = std::make_unique<T>();
    s.instance.store(s.owned.get(), std::memory_order_release);
    return *s.owned;
  }
  static bool InstanceExist() { return Slot().instance.load(std::memory_order_acquire) != nullptr; }

 private:
  struct State {
    std::mutex syncobj;
    std::atomic<T*> instance{nullptr};
    std::unique_ptr<T> owned;
  };
  static State& Slot() { return engine::Runtime::Current().Statics<State>(); }
};

}  // namespace Vantor::AppSDK::Core
