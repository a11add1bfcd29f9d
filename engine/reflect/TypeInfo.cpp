#include "engine/reflect/TypeInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <regex>

#include "engine/object/Object.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Context.h"

namespace engine {

namespace detail {
void OperationThrew(Object* self, const std::string& operation, ReadContext& ctx) {
  ctx.Error(Log::CurrentException(self->GetType().name, operation, self->GetName()));
}
}  // namespace detail

const std::string* EnumInfo::NameOf(int64_t value) const {
  for (auto& [n, v] : values)
    if (v == value) return &n;
  return nullptr;
}

const int64_t* EnumInfo::ValueOf(std::string_view n) const {
  for (auto& [name, v] : values)
    if (name == n) return &v;
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
  if (base) base->ForEachField(fn);
  for (auto& f : fields) fn(f);
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method, int arity) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& m : t->methods)
      if (m.name == method && (arity < 0 || static_cast<int>(m.Arity()) == arity)) return &m;
  return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second.get();
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : it->second.get();
}

const EnumInfo* TypeRegistry::FindEnum(std::string_view name) const {
  auto it = enumsByName_.find(std::string(name));
  return it == enumsByName_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::AllTypes() const {
  std::vector<const TypeInfo*> all;
  for (auto& [k, v] : byType_) all.push_back(v.get());
  return all;
}

TypeInfo& TypeRegistry::Add(std::type_index type, std::string name) {
  auto& slot = byType_[type];
  if (!slot) {
    slot = std::make_unique<TypeInfo>();
    slot->name = name;
    slot->cppType = type;
    // Two C++ types with one simple name would make data ambiguous; the first keeps it.
    byName_.emplace(std::move(name), slot.get());
  }
  return *slot;
}

EnumInfo& TypeRegistry::AddEnum(std::type_index type, std::string name) {
  auto& slot = enums_[type];
  if (!slot) {
    slot = std::make_unique<EnumInfo>();
    slot->name = name;
    enumsByName_.emplace(std::move(name), slot.get());
  }
  return *slot;
}

std::string ReflectedNameOf(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string full = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  static const std::regex qualifier("[A-Za-z_][A-Za-z0-9_]*::");
  std::string simple = std::regex_replace(full, qualifier, "");
  // "(anonymous namespace)::" leaves "(anonymous namespace)" behind.
  static const std::regex anon("\\(anonymous namespace\\)::?");
  return std::regex_replace(simple, anon, "");
}

}  // namespace engine
