#pragma once
// Playback for the plain Animation component: a set of named clips, one playing at a
// time, each looping or not by its own flag. No states and no next-state walk.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEventSink.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/anim/PlayResult.h"

namespace engine {

class AnimationPlayer {
 public:
  /// Adds a clip under `name` ("" = the clip's own name). The first clip added is the
  /// default one. A null clip, an empty name or a name in use is refused.
  PlayResult AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = "");
  bool HasClip(std::string_view name) const { return FindClip(name) >= 0; }
  /// Index of the clip named `name`, or -1.
  int FindClip(std::string_view name) const;
  size_t ClipCount() const { return clips_.size(); }

  /// Plays the default clip from its start.
  PlayResult Play();
  /// Plays `name` from its start (again from the start if it is playing already).
  /// An unknown name changes nothing and returns the reason.
  PlayResult Play(std::string_view name);
  /// Stops playing; nothing is sampled until the next Play.
  void Stop();

  bool IsPlaying() const { return playing_; }
  bool IsPlaying(std::string_view name) const;

  /// Moves the playing clip on by dt × speed seconds, firing its events once per pass in
  /// time order. A non-looping clip that reaches its end stops playing and keeps its
  /// last pose for Sample. Allocates nothing.
  void Advance(float dt, AnimationEventSink& sink);

  /// Calls f(curveIndex, const PropertyCurve&, float value) for every curve of the
  /// current clip (playing, or ended and holding its last pose) at the current time.
  template <class F>
  void Sample(F&& f) const {
    if (const AnimationClip* clip = playback_.Clip()) clip->Sample(playback_.Time(), f);
  }

  /// 1 at construction; negative or NaN speeds are stored as 0.
  void SetSpeed(float speed) { speed_ = speed > 0 ? speed : 0.0f; }
  float Speed() const { return speed_; }

  /// "" when nothing has played since construction or the last Stop.
  const std::string& CurrentClipName() const;
  /// Seconds into the current pass.
  float Time() const { return playback_.Time(); }
  /// Completed passes plus the fraction of the current one (1 once a clip has ended).
  float NormalizedTime() const { return playback_.NormalizedTime(); }

 private:
  struct Entry {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
  };
  PlayResult Start(int index);

  std::vector<Entry> clips_;
  ClipPlayback playback_;
  int current_ = -1;
  bool playing_ = false;
  float speed_ = 1;
  uint64_t generation_ = 0;  // bumped by Play and Stop, so Advance sees a receiver's call
};

}  // namespace engine
