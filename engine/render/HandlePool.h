#pragma once
// The render backends' resource tables: a SlotMap whose ids are packed into the
// 32 bits of a render handle, id = generation << 20 | (slot + 1). A removed slot's
// generation moves on (within 12 bits), so old ids stop resolving (Get returns
// nullptr) instead of reaching whatever reuses the slot; 0 is never an id.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/base/SlotMap.h"

namespace engine {

template <typename T>
class HandlePool {
 public:
  static constexpr uint32_t kIndexBits = 20;
  static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;

  /// Stores `value`; returns its id (never 0), or 0 when every slot is taken.
  uint32_t Insert(T value) { return Pack(slots_.Insert(std::move(value))); }

  /// The value behind `id`, or nullptr when the id is 0, stale or foreign.
  T* Get(uint32_t id) { return slots_.Get(Unpack(id)); }
  const T* Get(uint32_t id) const { return slots_.Get(Unpack(id)); }

  /// Takes the value out and frees the slot; false when `id` does not resolve.
  bool Remove(uint32_t id, T* out = nullptr) {
    if (out) return slots_.Take(Unpack(id), *out);
    return slots_.Remove(Unpack(id));
  }

  std::size_t Size() const { return slots_.Size(); }

  /// Calls f(id, value) for every live value.
  template <typename F>
  void ForEach(F&& f) {
    slots_.ForEach([&](SlotId id, T& value) { f(Pack(id), value); });
  }

 private:
  static uint32_t Pack(SlotId id) { return id ? (id.generation << kIndexBits) | (id.index + 1) : 0; }
  static SlotId Unpack(uint32_t id) {
    const uint32_t slot = id & kIndexMask;
    if (slot == 0) return {};
    return {slot - 1, id >> kIndexBits};
  }

  SlotMap<T, SlotId, 32 - kIndexBits> slots_{kIndexMask};
};

}  // namespace engine
