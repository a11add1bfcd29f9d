/*
 * Stores values of mixed types under text keys, searching entry by entry, and turns a value into
 * text by its type.
 */
#include "core/ObjectMap.h"

#include <fmt/format.h>

namespace Vantor::AppSDK::Core {

void ObjectMap::Set(const std::string& key, ObjectValue value) {
  for (auto& [k, v] : entries_)
    if (k == key) {
      // An existing key keeps its position and only its value changes, so no key appears twice.
      v = std::move(value);
      return;
    }
  entries_.emplace_back(key, std::move(value));
}

// Returns a pointer into the map, null for an unknown key; a later Set can change the value behind
// it.
const ObjectValue* ObjectMap::Find(const std::string& key) const {
  for (auto& [k, v] : entries_)
    if (k == key) return &v;
  return nullptr;
}

std::string ToText(const ObjectValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(float f) const { return fmt::format("{}", f); }
    std::string operator()(double d) const { return fmt::format("{}", d); }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace Vantor::AppSDK::Core
