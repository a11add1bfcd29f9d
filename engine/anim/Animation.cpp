/*
 * Plays a list of clips on one object by joining a player, which keeps the time, to bindings,
 * which know where each value goes. EnsurePlayer builds both from the clip list and runs before
 * playback starts or advances. Animate then moves time on, which may send events, and afterwards
 * samples the current clip, stages its values and flushes them to their targets.
 */
#include "engine/anim/Animation.h"

#include <fmt/format.h>

#include "engine/anim/AnimationModule.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"

namespace engine {

void Animation::Describe(TypeBuilder<Animation>& t) {
  t.Base<Behaviour>();
  t.Field("clips", &Animation::clips);
  t.Field("playAutomatically", &Animation::playAutomatically);
  // The casts pick one overload each, as the address of an overloaded method is ambiguous by
  // itself.
  t.Method("Play", static_cast<bool (Animation::*)()>(&Animation::Play));
  t.Method("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play));
  t.Method("Stop", &Animation::Stop);
  t.Method("IsPlaying", static_cast<bool (Animation::*)() const>(&Animation::IsPlaying));
  t.Method("IsPlaying", static_cast<bool (Animation::*)(const std::string&) const>(&Animation::IsPlaying));
}

void Animation::Report(const std::string& problem) const {
  Log::Error(fmt::format("Animation on {}: {}", transform().HierarchyPath(), problem));
}

void Animation::EnsurePlayer() {
  if (advancing_) return;  // rebuilt after the advance: the player is running
  // Compares asset ids in order, so swapping two clips also counts as a change and rebuilds
  // everything.
  bool same = built_ && builtFor_.size() == clips.size();
  for (size_t i = 0; same && i < clips.size(); ++i) same = builtFor_[i] == clips[i].Id();
  if (same) return;
  built_ = true;
  builtFor_.clear();
  clipTable_.clear();
  player_ = AnimationPlayer();
  bindings_.Clear();
  // Shared by all the clips of this build, so a child path that several clips use is searched for
  // once.
  AnimationBindings::PathMemo paths;
  for (size_t i = 0; i < clips.size(); ++i) {
    builtFor_.push_back(clips[i].Id());
    AnimationClipAsset* asset = clips[i].Get();
    if (!asset || !asset->Clip()) {
      Report(fmt::format("clips[{}] is empty", i));
      continue;
    }
    // A clip without a name of its own goes by its asset's name.
    const std::string name = asset->Clip()->Name().empty() ? asset->name : std::string();
    if (PlayResult r = player_.AddClip(asset->Clip(), name); !r) {
      Report(fmt::format("clips[{}]: {}", i, r.message));
      // A refused clip gets no entry in clipTable_ either, which keeps that table's indices in
      // step with the player's.
      continue;
    }
    clipTable_.push_back(bindings_.Bind(*asset->Clip(), gameObject(), *this, &paths));
  }
}

bool Animation::HasClip(const std::string& name) {
  EnsurePlayer();
  return player_.HasClip(name);
}

bool Animation::Play() {
  EnsurePlayer();
  if (PlayResult r = player_.Play(); !r) {
    Report(fmt::format("Play(): {}", r.message));
    return false;
  }
  // Remembers a Play made before the component is enabled, so that OnEnable does not replace it
  // with the default clip.
  if (!live_) playedWhileOff_ = true;
  return true;
}

bool Animation::Play(const std::string& name) {
  EnsurePlayer();
  if (PlayResult r = player_.Play(name); !r) {
    Report(fmt::format("Play(\"{}\"): {}", name, r.message));
    return false;
  }
  if (!live_) playedWhileOff_ = true;
  return true;
}

void Animation::Stop() { player_.Stop(); }

void Animation::OnEnable() {
  live_ = true;
  EnsurePlayer();
  if (playAutomatically && !playedWhileOff_ && player_.ClipCount() > 0) player_.Play();
  playedWhileOff_ = false;
  if (auto* module = Runtime::Current().GetModule<AnimationModule>()) module->Add(*this);
  else Report("this run has no AnimationModule; the animation will not advance");
}

// The player keeps its state; the component just gets no more steps from the module.
void Animation::OnDisable() {
  live_ = false;
  if (auto* module = Runtime::Current().GetModule<AnimationModule>()) module->Remove(*this);
}

void Animation::Animate(float dt) {
  EnsurePlayer();
  if (!player_.IsPlaying()) return;
  // An event receiver may edit clips or call Play in the middle of Advance. The flag keeps
  // EnsurePlayer from replacing the player while it runs.
  advancing_ = true;
  player_.Advance(dt, *this);
  advancing_ = false;
  // The name outlives the end of a clip, so the final pose is still sampled in the step where
  // playback ends.
  const int clip = player_.FindClip(player_.CurrentClipName());
  if (clip < 0) return;  // stopped by an event receiver
  const size_t table = clipTable_[static_cast<size_t>(clip)];
  player_.Sample([&](size_t curve, const PropertyCurve&, float value) { bindings_.Stage(table, curve, value); });
  bindings_.Flush(table);
}

void Animation::OnAnimationEvent(const AnimationEvent& event) { bindings_.Send(event, gameObject(), *this); }

}  // namespace engine
