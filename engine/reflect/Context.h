#pragma once
// Contexts handed to field codecs: reading data (with error locations and
// reference resolution), writing values back out as JSON, and cloning.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/object/Object.h"

namespace engine {

using json = nlohmann::json;

class TypeInfo;

/// Where a value was read: the file and, as messages write it, object path and field.
struct DataLocation {
  std::string file;
  std::string where;
};

/// Reading values from data. Errors name the place: the concrete context knows
/// the file and object; the field path is kept here as codecs descend.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  /// Reports a data error at the current field path.
  virtual void Error(std::string_view message) = 0;
  /// Resolves a reference text ("#local", "#local/child/path", "@asset/path",
  /// or a hierarchy path for run-time callers) to an object of type `expected`
  /// and hands it to `assign`, now or once the whole file is read.
  virtual void ResolveRef(const std::string& text, const TypeInfo& expected,
                          std::function<void(Object*)> assign) = 0;

  /// Where the value being read is, for a message given after reading (an asset
  /// reference loaded on first use reports its broken target there).
  virtual DataLocation Location() const { return {{}, FieldPath()}; }

  /// Whether a resource path names a file; contexts without an asset folder say yes.
  virtual bool ResourceExists(const std::string& path) const { return true; }
  /// For fields marked as resource paths: each non-empty string of `value` (a
  /// path or a list of them) must name a file, else it is an error here.
  void CheckResourcePaths(const json& value);

  void PushField(std::string part) { path_.push_back(std::move(part)); }
  /// "[i]" of a list. Out of line: GCC 12 warns falsely on "[" + to_string(i) + "]"
  /// inlined into every list codec.
  void PushIndex(size_t i);
  void PopField() { path_.pop_back(); }
  /// "fields.levels[2].name"
  std::string FieldPath() const;
  int ErrorCount() const { return errors_; }

 protected:
  int errors_ = 0;

 private:
  std::vector<std::string> path_;
};

/// A context that only collects messages and resolves references through a
/// callback (used for operation arguments and run-time assignment).
class SimpleReadContext : public ReadContext {
 public:
  using Resolver = std::function<Object*(const std::string& text, const TypeInfo& expected)>;
  explicit SimpleReadContext(Resolver resolver = {}) : resolver_(std::move(resolver)) {}
  void Error(std::string_view message) override;
  void ResolveRef(const std::string& text, const TypeInfo& expected,
                  std::function<void(Object*)> assign) override;
  const std::vector<std::string>& Messages() const { return messages_; }
  std::string Joined() const;

 private:
  Resolver resolver_;
  std::vector<std::string> messages_;
};

/// Writing values as JSON: references become texts naming their target.
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  virtual std::string DescribeRef(const Object* target) const;
};

/// Cloning: references to objects inside the cloned tree are remapped to the
/// copy; all others are kept. A table by slot index rather than a hash map: a clone
/// maps every object and component of its tree, and one context serves clone
/// after clone without allocating again.
class CloneContext {
 public:
  /// Room for every slot index below `n` (the runtime's slot count), so a clone never
  /// grows the table and it holds no more than the run's slots.
  void Reserve(size_t n) {
    if (table_.size() < n) table_.resize(n);
  }
  void Map(ObjectId from, Object* to) {
    if (from.index >= table_.size()) table_.resize(from.index + 1);
    Entry& e = table_[from.index];
    if (e.generation == 0) touched_.push_back(from.index);
    e = {from.generation, to};
  }
  /// The copy of `from`, or nullptr when it is outside the cloned tree.
  Object* Find(ObjectId from) const {
    if (from.generation == 0 || from.index >= table_.size()) return nullptr;
    const Entry& e = table_[from.index];
    return e.generation == from.generation ? e.to : nullptr;
  }
  /// Forgets every mapping; the storage stays for the next clone.
  void Clear() {
    for (uint32_t i : touched_) table_[i] = {};
    touched_.clear();
  }

 private:
  struct Entry {
    uint32_t generation = 0;
    Object* to = nullptr;
  };
  std::vector<Entry> table_;
  std::vector<uint32_t> touched_;
};

}  // namespace engine
