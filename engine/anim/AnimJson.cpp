/*
 * Checks JSON objects and copies single fields out of them, answering false with a message at the
 * first problem. CheckObject is meant to run before the readers: they look fields up with find,
 * which on a value that is not an object simply finds nothing, so a wrong container would pass as
 * one with its fields left out. A field's error carries the path that Join builds.
 */
#include "engine/anim/AnimJson.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace engine::animjson {

std::string Join(std::string_view where, std::string_view field) {
  if (where.empty()) return std::string(field);
  return fmt::format("{}.{}", where, field);
}

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

bool CheckObject(const nlohmann::json& object, std::initializer_list<std::string_view> known,
                 std::string_view where, std::string* error) {
  if (!object.is_object())
    return Fail(error, fmt::format("{}: expected an object", where.empty() ? "(top)" : where));
  for (const auto& item : object.items()) {
    const std::string& name = item.key();
    if (std::find(known.begin(), known.end(), name) == known.end())
      return Fail(error, fmt::format("{}: unknown field", Join(where, name)));
  }
  return true;
}

bool ReadString(const nlohmann::json& object, std::string_view field, std::string_view where,
                std::string* out, std::string* error) {
  auto it = object.find(field);
  if (it == object.end()) return true;
  // An explicit null counts as present, so it fails here instead of keeping the caller's default.
  if (!it->is_string()) return Fail(error, fmt::format("{}: expected a string", Join(where, field)));
  *out = it->get<std::string>();
  return true;
}

bool ReadFloat(const nlohmann::json& object, std::string_view field, std::string_view where,
               float* out, std::string* error) {
  auto it = object.find(field);
  if (it == object.end()) return true;
  // The kind is tested first because get<double>() throws on a string or an object. Infinity and
  // NaN are refused too.
  if (!it->is_number() || !std::isfinite(it->get<double>()))
    return Fail(error, fmt::format("{}: expected a number", Join(where, field)));
  *out = static_cast<float>(it->get<double>());
  return true;
}

bool ReadBool(const nlohmann::json& object, std::string_view field, std::string_view where,
              bool* out, std::string* error) {
  auto it = object.find(field);
  if (it == object.end()) return true;
  if (!it->is_boolean())
    return Fail(error, fmt::format("{}: expected true or false", Join(where, field)));
  *out = it->get<bool>();
  return true;
}

}  // namespace engine::animjson
