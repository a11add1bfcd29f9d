#pragma once
// A string-keyed map of loosely typed values that keeps insertion order: the
// parameter maps that analytics and the logger print.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Vantor::AppSDK::Core {

/// monostate is the empty value.
using ObjectValue = std::variant<std::monostate, bool, int, int64_t, float, double, std::string>;

class ObjectMap {
 public:
  using Entry = std::pair<std::string, ObjectValue>;
  ObjectMap() = default;
  ObjectMap(std::initializer_list<Entry> entries) : entries_(entries) {}

  /// Sets a key, keeping its first position when it exists.
  void Set(const std::string& key, ObjectValue value);
  const ObjectValue* Find(const std::string& key) const;
  bool Contains(const std::string& key) const { return Find(key) != nullptr; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

/// The text form of a value: numbers shortest round-trip, bools "True"/"False",
/// the empty value as nothing.
std::string ToText(const ObjectValue& value);

}  // namespace Vantor::AppSDK::Core
