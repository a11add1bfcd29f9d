#pragma once
// Event<Args...>: the UI events of components. Persistent listeners come from
// data (target object, component type, operation, optional constant argument)
// and survive RemoveAllListeners, which removes only run-time listeners.
// Invoke runs over a copy, so listeners may add or remove listeners.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

class GameObject;

struct PersistentCall {
  Ref<GameObject> target;
  std::string component;  // type name; "" or "GameObject" for the object itself
  std::string method;
  json argument;          // null: none, or the event's own arguments when the operation takes them
  static void Describe(TypeBuilder<PersistentCall>& t);
};

/// Calls a persistent listener; errors (missing target, type, operation) are logged.
void InvokePersistentCall(const PersistentCall& call, const std::vector<json>& eventArgs);

template <class... Args>
class Event {
 public:
  using ListenerId = uint64_t;

  ListenerId AddListener(std::function<void(Args...)> fn) {
    runtime_.push_back({++nextId_, std::move(fn)});
    return nextId_;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(runtime_, [&](const auto& l) { return l.first == id; });
  }
  /// Removes the run-time listeners only.
  void RemoveAllListeners() { runtime_.clear(); }
  void AddPersistentListener(PersistentCall call) { persistent_.push_back(std::move(call)); }
  const std::vector<PersistentCall>& PersistentListeners() const { return persistent_; }
  std::vector<PersistentCall>& PersistentListeners() { return persistent_; }
  size_t RuntimeListenerCount() const { return runtime_.size(); }

  void Invoke(Args... args) const {
    if (!persistent_.empty()) {
      std::vector<json> values;
      if constexpr (sizeof...(Args) > 0) {
        WriteContext wc;
        (values.push_back(FieldCodec<std::decay_t<Args>>::Write(args, wc)), ...);
      }
      auto calls = persistent_;
      for (auto& call : calls) InvokePersistentCall(call, values);
    }
    auto listeners = runtime_;
    for (auto& [id, fn] : listeners) fn(args...);
  }

 private:
  template <class V, class>
  friend struct FieldCodec;
  std::vector<PersistentCall> persistent_;
  std::vector<std::pair<ListenerId, std::function<void(Args...)>>> runtime_;
  ListenerId nextId_ = 0;
};

/// Data form: a list of persistent calls. Clones copy persistent listeners only.
template <class... Args>
struct FieldCodec<Event<Args...>> {
  static std::string Name() { return "Event"; }
  static void Read(Event<Args...>& e, const json& j, ReadContext& ctx) {
    FieldCodec<std::vector<PersistentCall>>::Read(e.persistent_, j, ctx);
  }
  static json Write(const Event<Args...>& e, WriteContext& ctx) {
    return FieldCodec<std::vector<PersistentCall>>::Write(e.persistent_, ctx);
  }
  static void Copy(Event<Args...>& d, const Event<Args...>& s, CloneContext& ctx) {
    FieldCodec<std::vector<PersistentCall>>::Copy(d.persistent_, s.persistent_, ctx);
  }
};


}  // namespace engine
