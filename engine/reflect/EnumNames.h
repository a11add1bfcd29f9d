#pragma once
// Enumerations whose values are 0..N-1 with a name table: the name of a value
// (its number when out of range) and registration of the table with the registry.
#include <array>
#include <cstdint>
#include <string>

#include "engine/reflect/TypeInfo.h"

namespace engine {

template <class E, size_t N>
std::string NameIn(const std::array<const char*, N>& names, E value) {
  auto n = static_cast<int32_t>(value);
  if (n >= 0 && static_cast<size_t>(n) < N) return names[static_cast<size_t>(n)];
  return std::to_string(n);
}

template <class E, size_t N>
void RegisterEnumNames(const char* typeName, const std::array<const char*, N>& names) {
  EnumInfo& info = TypeRegistry::Instance().AddEnum(typeid(E), typeName);
  if (!info.values.empty()) return;
  for (size_t i = 0; i < N; ++i) info.values.emplace_back(names[i], static_cast<int64_t>(i));
}

}  // namespace engine
