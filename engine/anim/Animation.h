#pragma once
// The plain animation component: a list of clips played by name, one at a time, each
// looping or not by its own flag; no states. The AnimationModule advances it in the
// animation step like an animator; its events call operations on its object's components.
//
// Data: {"type": "Animation", "fields": {"clips": ["@anim/coin_spin", "@anim/coin_pop"],
//        "playAutomatically": true}}
#include <string>
#include <vector>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimationClipAsset.h"
#include "engine/anim/AnimationEventSink.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/object/Behaviour.h"

namespace engine {

class Animation final : public Behaviour, private AnimationEventSink {
 public:
  static void Describe(TypeBuilder<Animation>& t);

  /// The clips, each known by its clip's name; the first is the default clip. Changing
  /// the list takes effect on the next Play or frame (playback stops).
  std::vector<Ref<AnimationClipAsset>> clips;
  /// Plays the default clip whenever the component is enabled (true by default).
  bool playAutomatically = true;

  /// Plays the default clip from its start; false (with an error) without clips.
  bool Play();
  /// Plays the clip called `name` from its start; an unknown name logs an error naming
  /// this object and the clip, changes nothing and returns false.
  bool Play(const std::string& name);
  /// Stops playing; the pose stays as the last frame left it.
  void Stop();
  bool IsPlaying() const { return player_.IsPlaying(); }
  bool IsPlaying(const std::string& name) const { return player_.IsPlaying(name); }
  /// The clip playing, or the last one played before it ended; "" after Stop.
  const std::string& CurrentClipName() const { return player_.CurrentClipName(); }
  /// Whether a clip of that name is in the list.
  bool HasClip(const std::string& name);

  void OnEnable() override;
  void OnDisable() override;

  /// One animation step: advances the playing clip by dt seconds (scaled time) and writes
  /// its values; a clip that ends writes its last pose once and stops. Called by the
  /// AnimationModule; allocates nothing.
  void Animate(float dt);

 private:
  void OnAnimationEvent(const AnimationEvent& event) override;
  void EnsurePlayer();
  void Report(const std::string& problem) const;

  AnimationPlayer player_;
  AnimationBindings bindings_;
  std::vector<size_t> clipTable_;  // per player clip: its table in bindings_
  std::vector<ObjectId> builtFor_;  // the clip assets the player was built from
  bool built_ = false;
  bool live_ = false;
  bool advancing_ = false;
  bool playedWhileOff_ = false;
};

}  // namespace engine
