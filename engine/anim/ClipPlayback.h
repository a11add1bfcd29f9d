#pragma once
// The play head of one clip: its time within the current pass, the passes completed,
// and which of the pass's events are still to fire. AnimatorPlayer and AnimationPlayer
// build their state logic on it.
#include <cstdint>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEventSink.h"

namespace engine {

class ClipPlayback {
 public:
  struct Step {
    bool ended = false;        ///< a non-looping pass reached its end (now or before)
    bool interrupted = false;  ///< an event receiver restarted or stopped the owner
    float leftover = 0;        ///< real seconds not used because the pass ended
  };

  /// Puts the head on `clip` (not owned; must outlive the playback) at `clipTime`
  /// seconds of pass number `passes`. Events at or after clipTime are still to fire,
  /// so an event at the starting moment fires on the next Advance.
  void Start(const AnimationClip* clip, float clipTime, int passes = 0);
  void Clear() { *this = ClipPlayback(); }

  /// Moves dt real seconds at `rate` clip seconds per second, firing the events passed
  /// on the way, each once per pass and in time order. A looping pass wraps into the
  /// next one; a non-looping one stops at its end and reports the unused time.
  /// A zero-length clip ends at once and never loops. `generation` is the owner's play
  /// counter: when an event receiver changes it, Advance returns at once, interrupted.
  Step Advance(float dt, float rate, bool loop, AnimationEventSink& sink,
               const uint64_t& generation);

  const AnimationClip* Clip() const { return clip_; }
  /// Seconds into the current pass, 0..length.
  float Time() const { return time_; }
  /// Completed passes of a looping clip.
  int Passes() const { return passes_; }
  bool Ended() const { return ended_; }
  /// Completed passes plus the fraction of the current one; 1 for an ended clip.
  float NormalizedTime() const;

 private:
  // Fires the pending events up to clip time t; false when a receiver interrupted.
  bool FireUpTo(float t, AnimationEventSink& sink, const uint64_t& generation, uint64_t start);

  const AnimationClip* clip_ = nullptr;
  float time_ = 0;
  int passes_ = 0;
  size_t nextEvent_ = 0;
  bool ended_ = false;
};

}  // namespace engine
