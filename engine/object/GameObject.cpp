/*
 * Builds game objects with their Transform, adds and looks up components, and searches the live
 * scenes by name, path or tag. Activation and component changes are recorded here and then handed
 * to the runtime, which runs the steps they cause. The finders share one depth-first walk, started
 * at each live root the runtime offers, and a visitor returns false to end it early.
 */
#include "engine/object/GameObject.h"

#include <sstream>

#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"

namespace engine {

void GameObject::Describe(TypeBuilder<GameObject>& t) {
  t.Base<Object>();
  t.Field("name", &GameObject::name_);
  t.Field("tag", &GameObject::tag_);
  t.Field("layer", &GameObject::layer_);
  t.Property("active", &GameObject::activeSelf, &GameObject::SetActive);
  t.Method("SetActive", &GameObject::SetActive);
}

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  SetTypeInfo(&TypeOf<GameObject>());
  // The Transform is set up by hand, since the object has no scene yet and no runtime hook should
  // run; being first in components_, it is also the last one the destructor removes.
  auto* t = new Transform();
  t->SetTypeInfo(&TypeOf<Transform>());
  t->gameObject_ = this;
  transform_ = t;
  components_.emplace_back(t);
}

GameObject::~GameObject() {
  // Components before the object's own slot goes, in reverse order of adding.
  while (!components_.empty()) components_.pop_back();
}

void GameObject::SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (Runtime* rt = Runtime::CurrentOrNull(); rt && scene_) rt->OnActivationChanged(*this);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.isComponent || !type.factory) {
    Log::Error("AddComponent: " + type.name + " is not a component that can be made");
    return nullptr;
  }
  // There is one Transform per object, so asking for another returns the existing one.
  if (&type == &TypeOf<Transform>()) return transform_;
  auto* c = static_cast<Component*>(type.factory());
  c->SetTypeInfo(&type);
  c->gameObject_ = this;
  components_.emplace_back(c);
  // Type and owner are set before this call because the runtime reads both and may run Awake at
  // once.
  if (Runtime* rt = Runtime::CurrentOrNull(); rt && scene_) rt->OnComponentAdded(*c);
  return c;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (!c->IsDying() && c->GetType().IsA(type)) return c.get();
  return nullptr;
}

void GameObject::CollectInChildren(const std::function<bool(GameObject&)>& visit, bool includeInactive) const {
  std::function<bool(const GameObject&)> walk = [&](const GameObject& go) {
    if (go.scene() == nullptr) return true;  // torn down
    // An inactive object hides its whole subtree, since its children are inactive in the hierarchy
    // too.
    if (!includeInactive && !go.activeInHierarchy_) return true;
    if (!visit(const_cast<GameObject&>(go))) return false;
    for (Transform* c : go.transform_->Children())
      if (!walk(c->gameObject())) return false;
    return true;
  };
  walk(*this);
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
  GameObject* found = nullptr;
  const auto slash = nameOrPath.find('/');
  Runtime::Current().ForEachLiveRoot([&](GameObject& root) {
    if (slash != std::string::npos) {
      // A path from a root: "Canvas/WinWindow/Continue" (a leading '/' pins the root).
      std::string path = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
      // For "Canvas/WinWindow/Continue" first is 6, so the root must be named Canvas and its
      // transform is asked for "WinWindow/Continue".
      auto first = path.find('/');
      if (root.name() == path.substr(0, first) && root.activeInHierarchy())
        if (Transform* t = root.transform().Find(path.substr(first + 1)); t && t->gameObject().activeInHierarchy())
          found = &t->gameObject();
      return found == nullptr;
    }
    root.CollectInChildren(
        [&](GameObject& go) {
          if (go.name() == nameOrPath) found = &go;
          return found == nullptr;
        },
        false);
    // Returning false after a match keeps later roots from being searched, so the first match
    // wins.
    return found == nullptr;
  });
  return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  Runtime::Current().ForEachLiveRoot([&](GameObject& root) {
    root.CollectInChildren(
        [&](GameObject& go) {
          if (go.tag() == tag) out.push_back(&go);
          return true;
        },
        false);
    return true;
  });
  return out;
}

}  // namespace engine
