/*
 * Answers queries over the reflection tables and holds the registry that owns them. Types and
 * enums are stored by C++ type, and a second map by name points at the same heap entries, so those
 * pointers survive rehashing. Lookups within a type climb the `base` chain from the derived end,
 * while field listings start at the root. Field lists are cached on first use and not rebuilt
 * here, so registration has to come first.
 */
#include "engine/reflect/TypeInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string_view>

#include "engine/object/Object.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Context.h"

namespace engine {

namespace detail {
void OperationThrew(Object* self, const std::string& operation, ReadContext& ctx) {
  ctx.Error(Log::CurrentException(self->GetType().name, operation, self->GetName()));
}
}  // namespace detail

// Linear scan: when two names share a value, the one listed first wins. The result points into
// `values` and lasts only while that vector is unchanged.
const std::string* EnumInfo::NameOf(int64_t value) const {
  for (auto& [n, v] : values)
    if (v == value) return &n;
  return nullptr;
}

const int64_t* EnumInfo::ValueOf(std::string_view n) const {
  for (auto& [valueName, v] : values)
    if (valueName == n) return &v;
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

const std::vector<const FieldInfo*>& TypeInfo::AllFields() const {
  if (!allFieldsListed_) {
    // The stored pointers go into the `fields` vectors of this type and its bases, so a field
    // added later could leave them dangling.
    ForEachField([&](const FieldInfo& f) { allFields_.push_back(&f); });
    allFieldsListed_ = true;
  }
  return allFields_;
}

// A derived field hides a base field of the same name here, though ForEachField still visits both.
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
  // The map is unordered, so callers that need a stable order must sort by `index`.
  for (auto& [k, v] : byType_) all.push_back(v.get());
  return all;
}

// Adding a known type again returns its existing entry and ignores the new name.
TypeInfo& TypeRegistry::Add(std::type_index type, std::string name) {
  auto& slot = byType_[type];
  if (!slot) {
    slot = std::make_unique<TypeInfo>();
    slot->name = name;
    slot->cppType = type;
    // The slot is already in the map, so the first type gets 0.
    slot->index = byType_.size() - 1;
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
  // Copied before the free below, because __cxa_demangle returns a malloc'd buffer; on failure the
  // mangled name serves instead.
  const std::string full = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Every qualifier ("name::") goes, also inside template arguments, and so does
  // "(anonymous namespace)::". By hand: two regexes here were 4% of a game's start.
  auto identifier = [](char c, bool first) {
    return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (!first && c >= '0' && c <= '9');
  };
  static constexpr std::string_view kAnonymous = "(anonymous namespace)";
  std::string simple;
  simple.reserve(full.size());
  for (size_t i = 0; i < full.size();) {
    if (full.compare(i, kAnonymous.size(), kAnonymous) == 0) {
      i += kAnonymous.size();
      if (i < full.size() && full[i] == ':') ++i;
      if (i < full.size() && full[i] == ':') ++i;
      continue;
    }
    if (!identifier(full[i], true)) {
      simple += full[i++];
      continue;
    }
    size_t end = i + 1;
    while (end < full.size() && identifier(full[end], false)) ++end;
    // An identifier followed by "::" is a qualifier and is dropped: "a::Box<b::Item>" becomes
    // "Box<Item>". At the end of the string `end` equals the size, which compare accepts.
    if (full.compare(end, 2, "::") != 0) simple.append(full, i, end - i);
    i = full.compare(end, 2, "::") == 0 ? end + 2 : end;
  }
  return simple;
}

}  // namespace engine
