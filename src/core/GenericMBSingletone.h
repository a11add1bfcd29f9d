#pragma once
// A component that is the single one of its type in the current scene. The
// first to wake registers itself; a second one is destroyed with an error.
// The registration lives in the run's storage, so a new run starts empty.
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"

namespace Vantor::AppSDK::Core {

template <class T>
class GenericMBSingletone : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<GenericMBSingletone<T>>& t) { t.template Base<engine::Behaviour>(); }

  /// The registered component whatever its state; nullptr once its destruction took effect.
  static T* Instance() { return Slot().instance.Get(); }
  /// True while the registered component exists.
  static bool InstanceExist() { return static_cast<bool>(Slot().instance); }

  void Awake() final {
    const std::string typeName = engine::ReflectedNameOf(typeid(T));
    if (!InstanceExist()) {
      engine::Log::Info("GenericMBSingletone: new instance created. type=" + typeName);
      Slot().instance = engine::Ref<T>(static_cast<T*>(this));
    } else {
      engine::Log::Error(
          "Dublicated singleton was automatically destroyed. You should have only one singleton of each type on the "
          "scene. Destroyed singleton: " +
          typeName + " on object " + gameObject().ToString());
      engine::Destroy(&gameObject());
    }
    // The duplicate still runs its hook once; its destruction lands at the end of the frame.
    OnAwake();
  }

 protected:
  virtual void OnAwake() {}

 private:
  struct State {
    engine::Ref<T> instance;
  };
  static State& Slot() { return engine::Runtime::Current().Statics<State>(); }
};

}  // namespace Vantor::AppSDK::Core
