#pragma once
// Base of everything that lives in a runtime's slot table: game objects,
// components and loaded assets. An object registers itself on construction and
// its slot's generation moves on when it is deleted, so handles (Ref<T>) held
// elsewhere turn empty instead of dangling.
#include <cstdint>
#include <string>

namespace engine {

class TypeInfo;
class Runtime;

/// Slot index plus generation; generation 0 is never handed out, so a
/// default-constructed id is the empty handle.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId GetInstanceId() const { return id_; }
  /// The reflected type; set by whoever creates the object (factory, AddComponent).
  const TypeInfo& GetType() const { return *type_; }
  void SetTypeInfo(const TypeInfo* type) { type_ = type; }

  /// True once Destroy was asked for; the object still exists until the end of the frame.
  bool IsPendingDestroy() const { return pendingDestroy_; }

  virtual std::string GetName() const { return {}; }
  /// "Name (Type)", as the log shows objects.
  std::string ToString() const;

 protected:
  friend class Runtime;
  bool pendingDestroy_ = false;

 private:
  ObjectId id_;
  const TypeInfo* type_ = nullptr;
};

}  // namespace engine
