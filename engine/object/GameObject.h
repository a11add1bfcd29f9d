#pragma once
// A game object: name, tag, physics layer, active flag, one Transform and its
// components, which it owns. Objects are made by the runtime (CreateGameObject,
// Instantiate, loading) and owned by it; hold them through Ref<GameObject>.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
 public:
  static void Describe(TypeBuilder<GameObject>& t);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::string GetName() const override { return name_; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  /// Physics layer 0..31.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }

  /// Adds a component; on an active live object it wakes at once.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(TypeOf<T>()));
  }
  Component* AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !c->IsDying()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !c->IsDying()) out.push_back(t);
    return out;
  }
  /// `c` as a T, or null. A registered component type is told by the registry's bases
  /// (declared ones are C++ bases, and a test holds every registered type's list to be
  /// all of them): a dynamic_cast per component looked at showed in the frame. A type
  /// whose list does not reach Component (never described) and interfaces that are no
  /// component type go by dynamic_cast.
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_base_of_v<Component, T> && Describable<T>) {
      const TypeInfo& type = c->GetType();
      if (type.IsA(TypeOf<T>())) return static_cast<T*>(c);
      if (type.IsA(TypeOf<Component>())) return nullptr;
    }
    return dynamic_cast<T*>(c);
  }
  /// This object first, then its children depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// This object first, then its parents.
  template <class T>
  T* GetComponentInParent() const;

  /// By reflected type (IsA), for data and the drive protocol.
  Component* GetComponent(const TypeInfo& type) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Static finders over the loaded scenes (active objects only), as game code uses them.
  static GameObject* Find(const std::string& nameOrPath);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

 private:
  friend class Runtime;
  friend class Transform;
  explicit GameObject(std::string name);
  void CollectInChildren(const std::function<bool(GameObject&)>& visit, bool includeInactive) const;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // kept by the runtime
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  size_t runtimeIndex_ = 0;  // slot in the runtime's object list
};

}  // namespace engine

#include "engine/object/GameObject.inl"
