#pragma once
// Playback of one animator layer: the current state of a controller, its play head and
// the walk into next states. Knows nothing of objects: the Animator component applies
// the sampled values and turns events into calls.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationEventSink.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/anim/PlayResult.h"

namespace engine {

class AnimatorPlayer {
 public:
  /// Starts in the controller's default state at its beginning; that state's events
  /// at time 0 fire on the first Advance. A null controller gives a player with no
  /// states whose Play requests fail.
  explicit AnimatorPlayer(std::shared_ptr<const AnimatorController> controller);

  /// Switches to `state` from its start; playing the current state again restarts it.
  /// With normalizedTime >= 0 the state starts there instead: 0.5 is half-way through a
  /// pass, and for a looping state 2.25 is a quarter into its third pass (a non-looping
  /// one stops at 1). Events before the starting moment do not fire; one exactly at it
  /// fires on the next Advance. A negative normalizedTime means the start.
  /// An unknown state, or a normalizedTime that is NaN or infinite, changes nothing and
  /// returns the reason.
  PlayResult Play(std::string_view state, float normalizedTime = -1);
  /// The same by state index (for callers that looked the name up once).
  PlayResult Play(int stateIndex, float normalizedTime = -1);

  /// Moves the current state on by dt seconds × state speed × player speed, firing its
  /// events on the way. A non-looping state that ends enters its next state with the
  /// time left over (in the same call, so one long frame can cross several states);
  /// without a next state it holds its last pose. Allocates nothing.
  void Advance(float dt, AnimationEventSink& sink);

  /// Calls f(curveIndex, const PropertyCurve&, float value) for every curve of the
  /// current state's clip at the current time. Allocates nothing.
  template <class F>
  void Sample(F&& f) const {
    if (const AnimationClip* clip = playback_.Clip()) clip->Sample(playback_.Time(), f);
  }

  /// Multiplies every state's own speed; 1 at construction. Negative or NaN speeds are
  /// stored as 0 (there is no reverse play).
  void SetSpeed(float speed);
  float Speed() const { return speed_; }

  /// "" without a controller.
  const std::string& CurrentStateName() const;
  /// -1 without a controller.
  int CurrentStateIndex() const { return controller_ ? current_ : -1; }
  /// Completed passes plus the fraction of the current pass: 0..1 through a
  /// non-looping state (1 once it has ended), growing past 1 for a looping one.
  float NormalizedTime() const { return playback_.NormalizedTime(); }
  /// Seconds into the current pass of the clip.
  float StateTime() const { return playback_.Time(); }
  /// True once a non-looping state without a next state has reached its end.
  bool StateEnded() const { return playback_.Ended(); }
  /// There are no cross-fades: a state change is immediate.
  bool IsInTransition() const { return false; }
  bool HasState(std::string_view state) const;
  const AnimatorController* Controller() const { return controller_.get(); }

 private:
  void Enter(int stateIndex, float normalizedTime);

  std::shared_ptr<const AnimatorController> controller_;
  ClipPlayback playback_;
  int current_ = 0;
  float speed_ = 1;
  uint64_t generation_ = 0;  // bumped by every Play, so Advance sees a receiver's Play
};

}  // namespace engine
