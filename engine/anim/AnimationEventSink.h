#pragma once
// Receiver of the animation events a player fires while it advances. The component
// glue implements it by calling the operation named by the event on its object.
#include "engine/anim/AnimationClip.h"

namespace engine {

class AnimationEventSink {
 public:
  virtual ~AnimationEventSink() = default;
  /// Called once per event per pass, in time order. The event lives as long as its clip.
  /// The receiver may call Play or Stop on the player that fired it: that player then
  /// stops the current advance at once and starts the new state on its next advance.
  virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace engine
