#pragma once
// The animation step of the frame: after routines and delayed calls, before late
// updates, every enabled Animator and Animation on an active object advances by the
// scaled delta time, writes its values and fires its events. The components enter and
// leave the module's lists in OnEnable/OnDisable, so a frame walks only live ones and
// allocates nothing.
#include <vector>

#include "engine/object/Runtime.h"

namespace engine {

class Animator;
class Animation;
class AssetDatabase;

class AnimationModule final : public RuntimeModule {
 public:
  void Animate(double dt) override;
  void OnComponentDestroyed(Component& c) override;
  std::vector<const TypeInfo*> TrackedTypes() const override;

  // Called by the components; adding one twice keeps one entry.
  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Add(Animation& animation);
  void Remove(Animation& animation);

  /// The live animators, in the order they were enabled. Null entries appear only while
  /// a frame's step runs (one left during the step); valid within the call.
  const std::vector<Animator*>& Animators() const { return animators_; }
  const std::vector<Animation*>& Animations() const { return animations_; }

 private:
  template <class T>
  void Insert(std::vector<T*>& list, T* item);
  template <class T>
  void Erase(std::vector<T*>& list, T* item);

  std::vector<Animator*> animators_;
  std::vector<Animation*> animations_;
  bool stepping_ = false;
  bool holes_ = false;  // entries left during a step, nulled and erased after it
};

/// Registers the asset loaders for "AnimationClip" and "AnimatorController" files.
void InstallAnimationLoaders(AssetDatabase& db);

/// Adds the AnimationModule to `runtime` (once) and, when it has an asset database,
/// that database's animation loaders. Every Runtime calls this from its constructor,
/// so each run animates without further setup.
void InstallAnimation(Runtime& runtime);

}  // namespace engine
