#pragma once
// The animator component: plays the named states of a controller asset on its object
// and children. Each frame (the animation step, after routines and before late updates)
// the AnimationModule advances it with the scaled delta time; it then writes the sampled
// values through bindings resolved once per state's clip, and turns animation events into
// calls of operations on the components of its object.
//
// Data: {"type": "Animator", "fields": {"controller": "@anim/window_controller",
//        "speed": 1, "keepStateOnDisable": false,
//        "humanBones": [{"bone": "Head", "path": "Hips/Spine/Chest/Neck/Head"}]}}
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimationEventSink.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/anim/AnimatorPlayer.h"
#include "engine/anim/HumanBoneMapping.h"
#include "engine/object/Behaviour.h"

namespace engine {

class Animator final : public Behaviour, private AnimationEventSink {
 public:
  static void Describe(TypeBuilder<Animator>& t);

  /// The state list. Changing it (data, drive, code) takes effect on the next Play or frame:
  /// the animator binds the new controller's clips and starts its default state.
  Ref<AnimatorControllerAsset> controller;
  /// Which children play which humanoid bones; empty for anything that is not a humanoid.
  std::vector<HumanBoneMapping> humanBones;
  /// When false (the default) every enable restarts the default state, as a freshly
  /// shown object expects; when true a re-enabled animator goes on where it stopped.
  bool keepStateOnDisable = false;

  /// Switches layer 0 to `state` from its start (a state that is playing restarts).
  /// A state the controller does not have logs an error naming this object and the state,
  /// and changes nothing. Asked while the animator is off, the state is where it starts
  /// when it is next enabled.
  void Play(const std::string& state);
  /// As Play(state), starting at `normalizedTime` (0.5 = half-way; negative = the start).
  /// Only layer 0 exists: -1 ("whichever layer has it") and 0 are accepted, any other
  /// layer logs an error and changes nothing.
  void Play(const std::string& state, int layer,
            float normalizedTime = -std::numeric_limits<float>::infinity());

  /// Multiplies every state's own speed; 1 by default. Negative and NaN speeds are kept
  /// as 0 (there is no reverse play).
  float speed() const { return speed_; }
  void SetSpeed(float speed);

  /// The current state of layer 0; "" without a controller.
  const std::string& CurrentStateName() const;
  /// Completed passes plus the fraction of the current pass of layer 0 (0..1 through a
  /// non-looping state, 1 once it ended); 0 without a controller.
  float GetCurrentNormalizedTime() const;
  bool HasState(const std::string& state) const;
  /// There are no cross-fades: a state change is immediate.
  bool IsInTransition() const { return false; }

  /// True when the animator has a humanoid bone map.
  bool isHuman() const { return !humanBones.empty(); }
  /// The transform mapped to `bone`, or nullptr when the map does not name it or its
  /// child path does not exist (now).
  Transform* GetBoneTransform(HumanBone bone) const;

  /// Binds the controller's clips again (after the object's children changed); each
  /// curve that still cannot be bound logs its error again.
  void Rebind();

  /// The playback of layer 0, or nullptr without a controller. Valid within the call.
  const AnimatorPlayer* Player() const { return player_ ? &*player_ : nullptr; }
  /// The bindings of this animator's clips (for tools and tests).
  const AnimationBindings& Bindings() const { return bindings_; }

  void OnEnable() override;
  void OnDisable() override;

  /// One animation step: advances layer 0 by dt seconds (scaled time) and writes the
  /// sampled values. Called by the AnimationModule; allocates nothing.
  void Animate(float dt);

 private:
  void OnAnimationEvent(const AnimationEvent& event) override;
  /// Builds the player and the bindings when the controller changed; false without one.
  bool EnsurePlayer();
  void Build();
  void Report(const std::string& problem) const;

  std::optional<AnimatorPlayer> player_;
  AnimationBindings bindings_;
  std::vector<size_t> stateTable_;  // per controller state: its clip's table in bindings_
  ObjectId builtFor_;               // the controller asset the player was built for
  bool built_ = false;
  bool live_ = false;        // between OnEnable and OnDisable
  bool advancing_ = false;   // inside Animate: the player must not be rebuilt under itself
  bool playedWhileOff_ = false;
  float speed_ = 1;
};

}  // namespace engine
