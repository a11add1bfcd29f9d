#pragma once
// A component that is the single one of its type and survives scene loads.
// Instance finds one in the loaded scenes or makes one; a later duplicate is
// destroyed without a word.
#include <string>

#include "core/SdkLogger.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"

namespace Vantor::AppSDK::Core {

template <class T>
class PersistentSingleton : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<PersistentSingleton<T>>& t) { t.template Base<engine::Behaviour>(); }

  static T* Instance() {
    State& s = Slot();
    if (!s.instance) s.instance = engine::Ref<T>(engine::FindObjectOfType<T>());
    if (!s.instance) {
      const std::string typeName = engine::ReflectedNameOf(typeid(T));
      engine::GameObject* go = engine::Runtime::Current().CreateGameObject(typeName);
      T* made = go->AddComponent<T>();
      s.instance = engine::Ref<T>(made);
      SdkLogger::Info("PersistentSingleton: new instance created. type=" + typeName);
    }
    return s.instance.Get();
  }
  static bool InstanceExist() { return static_cast<bool>(Slot().instance); }

  void Awake() final {
    State& s = Slot();
    if (s.instance && s.instance.Get() != static_cast<T*>(this)) {
      engine::Destroy(&gameObject());
      return;
    }
    s.instance = engine::Ref<T>(static_cast<T*>(this));
    engine::DontDestroyOnLoad(gameObject());
    OnAwake();
  }
  void Start() final { OnStart(); }

 protected:
  virtual void OnAwake() {}
  virtual void OnStart() {}

 private:
  struct State {
    engine::Ref<T> instance;
  };
  static State& Slot() { return engine::Runtime::Current().Statics<State>(); }
};

}  // namespace Vantor::AppSDK::Core
