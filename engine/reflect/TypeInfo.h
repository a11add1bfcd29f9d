#pragma once
// The type registry: every component, asset and record type lists its
// serialised fields and public operations once, in a static Describe function.
// Loading, cloning, persistent events, delayed calls, animation events, the
// drive protocol and asset validation all go through these tables.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Object;
class ReadContext;
class WriteContext;
class CloneContext;
using json = nlohmann::json;

/// One serialised field. `self` is an Object* for object types and a pointer to
/// the record itself for record types (see TypeInfo::IsObjectType).
struct FieldInfo {
  std::string name;
  std::string typeName;  // for messages: "int", "Ref<Transform>", "List<Skin>"
  std::function<void(void* self, const json& value, ReadContext& ctx)> read;
  std::function<json(const void* self, WriteContext& ctx)> write;
  std::function<void(void* dst, const void* src, CloneContext& ctx)> copy;
  /// Where a plain member field keeps its value inside `self`, for writers that run every
  /// frame and must not go through JSON (animation); empty for getter/setter properties.
  std::function<void*(void* self)> address;
  /// The C++ type stored at `address`; void for properties.
  std::type_index valueType = typeid(void);
  /// Run-time state (TypeBuilder::RunTime): only the program sets it. `read` refuses
  /// with an error, so assets, templates and clips cannot set it; `write` (the drive's
  /// get) and `copy` (Instantiate) still work. = false
  bool runTime = false;
};

/// One public operation callable by name with JSON arguments.
struct MethodInfo {
  std::string name;
  std::vector<std::string> parameterTypes;
  bool returnsValue = false;
  /// Converts the arguments (errors go to ctx) and calls; returns the result or null.
  /// An exception the operation throws stops here: it is logged and is an error in ctx.
  std::function<json(Object* self, const std::vector<json>& args, ReadContext& ctx)> invoke;
  size_t Arity() const { return parameterTypes.size(); }
};

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int64_t>> values;
  const std::string* NameOf(int64_t value) const;
  const int64_t* ValueOf(std::string_view name) const;
};

class TypeInfo {
 public:
  std::string name;
  std::type_index cppType = typeid(void);
  /// Dense, in the order of registration: a key for tables kept per type.
  size_t index = 0;
  const TypeInfo* base = nullptr;
  bool isObject = false;     // derives from engine::Object
  bool isComponent = false;  // derives from engine::Component
  bool isAsset = false;      // derives from engine::ScriptableObject
  /// Makes a default instance; empty for abstract types and records.
  std::function<Object*()> factory;
  std::vector<FieldInfo> fields;    // own fields only; see ForEachField
  std::vector<MethodInfo> methods;  // own operations only
  // Which frame steps the type overrides, so the loop skips the others.
  bool hasUpdate = false, hasFixedUpdate = false, hasLateUpdate = false;
  // Where the type's late update runs among the others: lower first, 0 for most types,
  // which keep their wake order (a camera shake acts after the camera brain).
  int executionOrder = 0;

  bool IsA(const TypeInfo& other) const;
  /// Fields of the bases first, then this type's.
  void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
  /// The same fields in the same order, listed once on first use (cloning walks them
  /// for every component it copies). Ask only once the registry is complete.
  const std::vector<const FieldInfo*>& AllFields() const;
  const FieldInfo* FindField(std::string_view field) const;
  /// By name; with arity >= 0 the overload taking that many arguments.
  const MethodInfo* FindMethod(std::string_view method, int arity = -1) const;

 private:
  mutable std::vector<const FieldInfo*> allFields_;
  mutable bool allFieldsListed_ = false;
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  const EnumInfo* FindEnum(std::type_index type) const;
  const EnumInfo* FindEnum(std::string_view name) const;
  std::vector<const TypeInfo*> AllTypes() const;

  // Used by TypeOf<T>() and RegisterEnum<E>().
  TypeInfo& Add(std::type_index type, std::string name);
  EnumInfo& AddEnum(std::type_index type, std::string name);

 private:
  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums_;
  std::unordered_map<std::string, EnumInfo*> enumsByName_;
};

/// The name a C++ type is registered under: its own name without namespaces
/// ("GenericMBSingletone<GameManager>"), unless it declares kTypeName.
std::string ReflectedNameOf(const std::type_info& type);

}  // namespace engine
