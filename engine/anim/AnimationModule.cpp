/*
 * Steps the registered Animators and then the Animations once per frame, walking two lists of
 * pointers it does not own. Events fired by the step can make components join or leave while it
 * runs, so a removal then only nulls its slot, and the nulls are swept out after both loops.
 */
#include "engine/anim/AnimationModule.h"

#include <algorithm>

#include "engine/anim/AnimationClipAsset.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/object/GameObject.h"

namespace engine {

template <class T>
void AnimationModule::Insert(std::vector<T*>& list, T* item) {
  // A component taken out and added again during a step gets a new slot at the end, since its old
  // one is now null.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void AnimationModule::Erase(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  // With [A, B, C] and B being stepped, removing A gives [null, B, C], so the next index still
  // reaches C; erasing would move C to index 1 and skip it.
  if (stepping_) {
    // The step walks the list by index; keep everyone else where they are.
    *it = nullptr;
    holes_ = true;
  } else {
    list.erase(it);
  }
}

void AnimationModule::Add(Animator& animator) { Insert(animators_, &animator); }
void AnimationModule::Remove(Animator& animator) { Erase(animators_, &animator); }
void AnimationModule::Add(Animation& animation) { Insert(animations_, &animation); }
void AnimationModule::Remove(Animation& animation) { Erase(animations_, &animation); }

void AnimationModule::Animate(double dt) {
  const auto step = static_cast<float>(dt);
  stepping_ = true;
  // Entries added during the step (an event enabling another animator) start next frame.
  for (size_t i = 0, n = animators_.size(); i < n; ++i)
    if (Animator* a = animators_[i]) a->Animate(step);
  // This count is read after the Animators have run, so an Animation enabled by one of their
  // events is stepped in this same frame.
  for (size_t i = 0, n = animations_.size(); i < n; ++i)
    if (Animation* a = animations_[i]) a->Animate(step);
  stepping_ = false;
  if (holes_) {
    std::erase(animators_, nullptr);
    std::erase(animations_, nullptr);
    holes_ = false;
  }
}

std::vector<const TypeInfo*> AnimationModule::TrackedTypes() const {
  return {&TypeOf<Animator>(), &TypeOf<Animation>()};
}

void AnimationModule::OnComponentDestroyed(Component& c) {
  // OnDisable has taken them out already; this covers a component that never got it.
  if (auto* a = GameObject::As<Animator>(&c)) Remove(*a);
  else if (auto* b = GameObject::As<Animation>(&c)) Remove(*b);
}

void InstallAnimationLoaders(AssetDatabase& db) {
  db.RegisterLoader("AnimationClip", &AnimationClipAsset::Load);
  db.RegisterLoader("AnimatorController", &AnimatorControllerAsset::Load);
}

void InstallAnimation(Runtime& runtime) {
  // Repeated calls keep the one module, but register the loaders each time there is an asset
  // database.
  if (!runtime.GetModule<AnimationModule>()) runtime.AddModule<AnimationModule>();
  if (runtime.HasAssets()) InstallAnimationLoaders(runtime.Assets());
}

}  // namespace engine
