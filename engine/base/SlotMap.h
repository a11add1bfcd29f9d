#pragma once
// SlotMap<T>: values addressed by generational ids {index, generation}. Removing a
// value moves its slot's generation on, so an id kept after the removal no longer
// resolves, not even once the slot holds something new. One table serves the
// runtime's objects, the physics world's bodies, colliders and joints, the render
// backends' resources and the mixer's voices.
//
// - Generation 0 is never handed out: a default id names nothing.
// - New slots start at the map's first generation (= 1); a runtime seeds its own, so
//   ids of an earlier run stay dead in the next one.
// - Generations wrap within GenerationBits bits (skipping 0), for owners that pack
//   an id into fewer bits.
// - Values sit side by side in one vector: pointers and references to them hold only
//   until the next Insert. A removed slot's value is reset to T{}.
// - Removal during ForEach is allowed (the slot is skipped from then on); inserting
//   during ForEach is allowed too and the new value may or may not be visited.
// Header-only, no dependencies beyond the standard library.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

/// Slot index plus generation; generation 0 names nothing. Owners may key a map by
/// their own id type instead (any aggregate {uint32_t index; uint32_t generation;}),
/// so ids of different tables do not mix.
struct SlotId {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const SlotId&, const SlotId&) = default;
};

template <class T, class Id = SlotId, unsigned GenerationBits = 32>
class SlotMap {
  static_assert(GenerationBits >= 2 && GenerationBits <= 32);

 public:
  static constexpr uint32_t kGenerationMask =
      GenerationBits == 32 ? 0xFFFFFFFFu : (uint32_t{1} << GenerationBits) - 1;
  static constexpr uint32_t kNoLimit = 0xFFFFFFFFu;

  /// `maxSlots` bounds how many slots ever exist (Insert fails past it).
  explicit SlotMap(uint32_t maxSlots = kNoLimit) : maxSlots_(maxSlots) {}

  /// The generation new slots start at (0 becomes 1). Slots made before keep theirs.
  void SetFirstGeneration(uint32_t generation) { firstGeneration_ = Wrap(generation); }
  /// Makes room for `slots` slots, so inserting up to that many never allocates.
  void Reserve(std::size_t slots) {
    values_.reserve(slots);
    meta_.reserve(slots);
    free_.reserve(slots);
  }

  /// Stores `value`; returns its id, or the empty id when maxSlots are all taken.
  Id Insert(T value) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
      values_[index] = std::move(value);
    } else {
      if (values_.size() >= maxSlots_) return {};
      index = static_cast<uint32_t>(values_.size());
      values_.push_back(std::move(value));
      meta_.push_back({firstGeneration_, false});
    }
    meta_[index].live = true;
    ++size_;
    return {index, meta_[index].generation};
  }

  /// The value behind `id`; nullptr when the id is empty, stale or out of range.
  T* Get(Id id) { return Contains(id) ? &values_[id.index] : nullptr; }
  const T* Get(Id id) const { return Contains(id) ? &values_[id.index] : nullptr; }
  bool Contains(Id id) const {
    return id.generation != 0 && id.index < meta_.size() && meta_[id.index].live &&
           meta_[id.index].generation == id.generation;
  }

  /// Resets the value to T{} and frees the slot; false when `id` does not resolve.
  bool Remove(Id id) {
    if (!Contains(id)) return false;
    RemoveAt(id.index);
    return true;
  }
  /// Like Remove, handing the value out first.
  bool Take(Id id, T& out) {
    if (!Contains(id)) return false;
    out = std::move(values_[id.index]);
    RemoveAt(id.index);
    return true;
  }

  // By slot index, for owners whose values point at each other by index. The index
  // must be below SlotCount(); At does not check that the slot is live.
  T& At(uint32_t index) { return values_[index]; }
  const T& At(uint32_t index) const { return values_[index]; }
  bool IsLive(uint32_t index) const { return index < meta_.size() && meta_[index].live; }
  /// The id of the value in slot `index` now (the empty id when the slot is free).
  Id IdAt(uint32_t index) const { return IsLive(index) ? Id{index, meta_[index].generation} : Id{}; }
  /// The slot of a value stored in this map.
  uint32_t IndexOf(const T& value) const { return static_cast<uint32_t>(&value - values_.data()); }

  /// Live values.
  std::size_t Size() const { return size_; }
  /// Slots made so far, live or free (the bound of At).
  std::size_t SlotCount() const { return values_.size(); }

  /// Calls f(Id, T&) for every live value, in slot order.
  template <class F>
  void ForEach(F&& f) {
    for (std::size_t i = 0; i < meta_.size(); ++i)
      if (meta_[i].live) f(Id{static_cast<uint32_t>(i), meta_[i].generation}, values_[i]);
  }
  template <class F>
  void ForEach(F&& f) const {
    for (std::size_t i = 0; i < meta_.size(); ++i)
      if (meta_[i].live) f(Id{static_cast<uint32_t>(i), meta_[i].generation}, values_[i]);
  }

 private:
  struct Meta {
    uint32_t generation;
    bool live;
  };

  static uint32_t Wrap(uint32_t generation) {
    generation &= kGenerationMask;
    return generation == 0 ? 1 : generation;
  }

  void RemoveAt(uint32_t index) {
    values_[index] = T{};
    meta_[index].live = false;
    meta_[index].generation = Wrap(meta_[index].generation + 1);
    free_.push_back(index);
    --size_;
  }

  std::vector<T> values_;
  std::vector<Meta> meta_;
  std::vector<uint32_t> free_;
  std::size_t size_ = 0;
  uint32_t firstGeneration_ = 1;
  uint32_t maxSlots_;
};

}  // namespace engine
