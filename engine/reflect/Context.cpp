/*
 * Builds the messages and lookups that codecs rely on while reading and writing. Each error is
 * prefixed with the field path current at that moment, so it must be reported before the codec
 * pops its part.
 */
#include "engine/reflect/Context.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/TypeInfo.h"

namespace engine {

void ReadContext::CheckResourcePaths(const json& value) {
  // Empty strings pass as "no resource", and values that are not strings are skipped here.
  auto check = [&](const json& v) {
    if (v.is_string() && !v.get<std::string>().empty() && !ResourceExists(v.get<std::string>()))
      Error("missing file: nothing at the resource path \"" + v.get<std::string>() + "\"");
  };
  if (value.is_array())
    for (const json& v : value) check(v);
  else
    check(value);
}

std::string ReadContext::FieldPath() const {
  std::string out;
  for (auto& p : path_) {
    // List indices attach without a dot: "levels", "[2]", "name" becomes "levels[2].name".
    if (!out.empty() && p.front() != '[') out += '.';
    out += p;
  }
  return out;
}

void SimpleReadContext::Error(std::string_view message) {
  // Feeds ErrorCount, which a method called by name checks before it runs with its arguments.
  ++errors_;
  std::string where = FieldPath();
  messages_.push_back(where.empty() ? std::string(message) : where + ": " + std::string(message));
}

void SimpleReadContext::ResolveRef(const std::string& text, const TypeInfo& expected,
                                   std::function<void(Object*)> assign) {
  // Without a resolver every reference counts as not found. Otherwise assign runs at once, never
  // deferred.
  Object* found = resolver_ ? resolver_(text, expected) : nullptr;
  if (!found) {
    Error("no " + expected.name + " found for reference \"" + text + "\"");
    return;
  }
  assign(found);
}

std::string SimpleReadContext::Joined() const {
  std::string out;
  for (auto& m : messages_) {
    if (!out.empty()) out += "; ";
    out += m;
  }
  return out;
}

std::string WriteContext::DescribeRef(const Object* target) const {
  return target ? target->ToString() : std::string();
}

}  // namespace engine
