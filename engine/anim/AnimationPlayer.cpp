/*
 * Keeps a list of uniquely named clips and plays one of them: Start picks the entry, Advance moves
 * the playback on and fires events, and Stop clears both. The current index outlives playing_, so
 * a clip that ran to its end keeps its name and pose until the next Play or Stop.
 */
#include "engine/anim/AnimationPlayer.h"

#include <fmt/format.h>

namespace engine {

PlayResult AnimationPlayer::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
  if (!clip) return PlayResult::Error(fmt::format("clip \"{}\" is missing", name));
  if (name.empty()) name = clip->Name();
  if (name.empty()) return PlayResult::Error("a clip without a name cannot be added");
  if (FindClip(name) >= 0) return PlayResult::Error(fmt::format("a clip named \"{}\" exists already", name));
  clips_.push_back({std::move(name), std::move(clip)});
  return PlayResult::Ok();
}

int AnimationPlayer::FindClip(std::string_view name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return static_cast<int>(i);
  return -1;
}

PlayResult AnimationPlayer::Play() {
  if (clips_.empty()) return PlayResult::Error("no clips to play");
  return Start(0);
}

PlayResult AnimationPlayer::Play(std::string_view name) {
  const int index = FindClip(name);
  if (index < 0) return PlayResult::Error(fmt::format("no clip named \"{}\"", name));
  return Start(index);
}

PlayResult AnimationPlayer::Start(int index) {
  current_ = index;
  playing_ = true;
  // The playback gets a raw pointer; the entry's shared_ptr keeps the clip alive, and entries are
  // never removed.
  playback_.Start(clips_[static_cast<size_t>(index)].clip.get(), 0);
  ++generation_;
  return PlayResult::Ok();
}

void AnimationPlayer::Stop() {
  current_ = -1;
  playing_ = false;
  playback_.Clear();
  ++generation_;
}

bool AnimationPlayer::IsPlaying(std::string_view name) const {
  // playing_ implies a valid current_, because Start sets both and Stop resets both.
  return playing_ && clips_[static_cast<size_t>(current_)].name == name;
}

void AnimationPlayer::Advance(float dt, AnimationEventSink& sink) {
  if (!playing_) return;
  const AnimationClip& clip = *clips_[static_cast<size_t>(current_)].clip;
  const ClipPlayback::Step step = playback_.Advance(dt, speed_, clip.Loop(), sink, generation_);
  // If a receiver called Play during the advance, the old clip's end must not switch off the new
  // one.
  if (!step.interrupted && step.ended) playing_ = false;
}

const std::string& AnimationPlayer::CurrentClipName() const {
  static const std::string kNone;
  return current_ >= 0 ? clips_[static_cast<size_t>(current_)].name : kNone;
}

}  // namespace engine
