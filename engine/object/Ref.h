#pragma once
// Ref<T>: a weak, generational handle to an object of the current runtime.
// It tests false once the object's destruction has taken effect (end of frame),
// never dangles, and is what every serialised reference field holds.
#include <type_traits>

#include "engine/object/Object.h"

namespace engine {

/// Looks an id up in the current runtime; nullptr for empty or stale ids.
Object* ResolveObject(ObjectId id);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? static_cast<const Object*>(object)->GetInstanceId() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  /// The object, or nullptr once it is gone. Valid within the current call only.
  T* Get() const {
    Object* o = ResolveObject(id_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return id_ == other.id_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }
  /// Used by loading and cloning, which check the type through the registry.
  static Ref FromId(ObjectId id) {
    Ref r;
    r.id_ = id;
    return r;
  }

 private:
  ObjectId id_;
};

}  // namespace engine
