#pragma once
// A component: a piece of behaviour or data attached to one game object, which
// owns it. The frame steps are virtual and public so the registry can tell which
// ones a type overrides; the runtime calls them, never game code.
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
 public:
  static constexpr bool kIsComponent = true;
  static void Describe(TypeBuilder<Component>& t);

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  std::string GetName() const override;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  /// Components without an enabled switch (Transform) report true always.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Frame steps (see the engine's frame order).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}

  bool HasAwoken() const { return awoken_; }
  /// Torn down at the end-of-frame flush; about to be deleted.
  bool IsDying() const { return dying_; }
  bool HasStarted() const { return started_; }

 private:
  friend class GameObject;
  friend class Runtime;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not since
  bool started_ = false;
  bool startQueued_ = false;
  bool dying_ = false;
};

}  // namespace engine
