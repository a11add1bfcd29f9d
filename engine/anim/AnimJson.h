#pragma once
// Field readers shared by the animation asset loaders. Each names the failing field as
// "<where>.<field>: <problem>" so a broken asset says exactly what to fix.
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::animjson {

/// "where.field", or just "field" when where is empty.
std::string Join(std::string_view where, std::string_view field);

/// Sets *error (when given) and returns false, so callers can `return Fail(...)`.
bool Fail(std::string* error, std::string message);

/// False when `object` is not an object or has a field outside `known`.
bool CheckObject(const nlohmann::json& object, std::initializer_list<std::string_view> known,
                 std::string_view where, std::string* error);

// Optional fields keep *out when absent; a present field of the wrong kind fails.
bool ReadString(const nlohmann::json& object, std::string_view field, std::string_view where,
                std::string* out, std::string* error);
bool ReadFloat(const nlohmann::json& object, std::string_view field, std::string_view where,
               float* out, std::string* error);
bool ReadBool(const nlohmann::json& object, std::string_view field, std::string_view where,
              bool* out, std::string* error);

}  // namespace engine::animjson
