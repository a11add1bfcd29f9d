#pragma once
// Slot storage addressed by generational ids: id = generation << 20 | (slot + 1).
// A removed slot's generation moves on, so old ids stop resolving (Get returns
// nullptr) instead of reaching whatever reuses the slot.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class HandlePool {
 public:
  static constexpr uint32_t kIndexBits = 20;
  static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
  static constexpr uint32_t kGenerationMask = (1u << (32 - kIndexBits)) - 1;

  /// Stores `value`; returns its id (never 0), or 0 when every slot is taken.
  uint32_t Insert(T value) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      if (slots_.size() >= kIndexMask) return 0;
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.value = std::move(value);
    slot.used = true;
    ++count_;
    return (slot.generation << kIndexBits) | (index + 1);
  }

  /// The value behind `id`, or nullptr when the id is 0, stale or foreign.
  T* Get(uint32_t id) {
    Slot* slot = Find(id);
    return slot ? &slot->value : nullptr;
  }
  const T* Get(uint32_t id) const { return const_cast<HandlePool*>(this)->Get(id); }

  /// Takes the value out and frees the slot; false when `id` does not resolve.
  bool Remove(uint32_t id, T* out = nullptr) {
    Slot* slot = Find(id);
    if (!slot) return false;
    if (out) *out = std::move(slot->value);
    slot->value = T{};
    slot->used = false;
    slot->generation = (slot->generation + 1) & kGenerationMask;
    if (slot->generation == 0) slot->generation = 1;
    free_.push_back((id & kIndexMask) - 1);
    --count_;
    return true;
  }

  std::size_t Size() const { return count_; }

  /// Calls f(id, value) for every live value.
  template <typename F>
  void ForEach(F&& f) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].used)
        f((slots_[i].generation << kIndexBits) | static_cast<uint32_t>(i + 1), slots_[i].value);
    }
  }

 private:
  struct Slot {
    T value{};
    uint32_t generation = 1;
    bool used = false;
  };

  Slot* Find(uint32_t id) {
    uint32_t index = id & kIndexMask;
    if (index == 0 || index > slots_.size()) return nullptr;
    Slot& slot = slots_[index - 1];
    if (!slot.used || slot.generation != (id >> kIndexBits)) return nullptr;
    return &slot;
  }

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::size_t count_ = 0;
};

}  // namespace engine
