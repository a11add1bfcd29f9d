// Runtime::Instantiate: the deep clone of an object tree. Objects and components
// are made first, then every field is copied through the registry, so references
// into the cloned tree can be remapped to the copy.
#include <memory>
#include <utility>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Context.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// --- Cloning ----------------------------------------------------------------

GameObject* Runtime::CloneTree(const GameObject& src, CloneContext& ctx, Scene& scene,
                               std::vector<std::pair<const Component*, Component*>>& pairs) {
  auto go = std::unique_ptr<GameObject>(new GameObject(src.name_));
  GameObject* dst = go.get();
  dst->tag_ = src.tag_;
  dst->layer_ = src.layer_;
  dst->activeSelf_ = src.activeSelf_;
  dst->scene_ = &scene;
  dst->runtimeIndex_ = objects_.size();
  objects_.push_back(std::move(go));
  ctx.Map(src.GetInstanceId(), dst);
  ctx.Map(src.transform_->GetInstanceId(), dst->transform_);
  pairs.emplace_back(src.transform_, dst->transform_);
  // Sized once: growing one by one was a good share of a level's allocations.
  dst->components_.reserve(src.components_.size());
  dst->transform_->children_.reserve(src.transform_->children_.size());
  for (size_t i = 1; i < src.components_.size(); ++i) {
    const Component& sc = *src.components_[i];
    if (sc.dying_ || !sc.GetType().factory) continue;
    Component* dc = static_cast<Component*>(sc.GetType().factory());
    dc->SetTypeInfo(&sc.GetType());
    dc->gameObject_ = dst;
    dc->enabled_ = sc.enabled_;
    dst->components_.emplace_back(dc);
    ctx.Map(sc.GetInstanceId(), dc);
    pairs.emplace_back(&sc, dc);
  }
  for (Transform* child : src.transform_->children_) {
    if (child->gameObject().pendingDestroy_) continue;
    GameObject* c = CloneTree(child->gameObject(), ctx, scene, pairs);
    c->transform_->parent_ = dst->transform_;
    dst->transform_->children_.push_back(c->transform_);
  }
  return dst;
}

GameObject* Runtime::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays, Scene* scene) {
  Scene& target = scene ? *scene : parent ? *parent->gameObject().scene_ : *ActiveScene();
  GameObject* root = nullptr;
  {
    // One context and pair list serve clone after clone; a clone started from inside
    // a field's copy (a setter that instantiates) gets its own.
    std::unique_ptr<CloneScratch> own;
    if (!cloneScratch_) cloneScratch_ = std::make_unique<CloneScratch>();
    CloneScratch* scratch = cloneScratch_.get();
    if (scratch->busy) scratch = (own = std::make_unique<CloneScratch>()).get();
    struct Release {
      CloneScratch& s;
      ~Release() {
        s.context.Clear();
        s.pairs.clear();
        s.busy = false;
      }
    } release{*scratch};
    scratch->busy = true;
    CloneContext& ctx = scratch->context;
    ctx.Reserve(slots_.SlotCount());
    root = CloneTree(original, ctx, target, scratch->pairs);
    for (const auto& pair : scratch->pairs) {
      auto* dst = static_cast<Object*>(pair.second);
      auto* src = static_cast<const Object*>(pair.first);
      for (const FieldInfo* f : pair.first->GetType().AllFields()) f->copy(dst, src, ctx);
    }
  }
  if (parent) {
    root->transform_->parent_ = parent;
    parent->children_.push_back(root->transform_);
    if (worldPositionStays) {
      // Keep the original's world pose under the new parent.
      glm::vec3 p = original.transform_->position();
      glm::quat q = original.transform_->rotation();
      root->transform_->SetPositionAndRotation(p, q);
    }
  } else {
    target.roots.push_back(root);
  }
  RefreshActive(*root, parent ? parent->gameObject().activeInHierarchy_ : true);
  return root;
}

}  // namespace engine
