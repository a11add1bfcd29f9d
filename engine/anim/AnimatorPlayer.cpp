/*
 * Runs one animator state at a time: Play or a finished state picks an index, Enter puts the play
 * head at a moment of that state's clip, and Advance moves the head and follows next states while
 * frame time is left. All of it works on current_ and playback_, which Enter sets together. Play
 * also bumps generation_, by which an Advance in progress notices that an event receiver has
 * switched states.
 */
#include "engine/anim/AnimatorPlayer.h"

#include <cmath>

#include <fmt/format.h>

namespace engine {

AnimatorPlayer::AnimatorPlayer(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
  if (controller_) Enter(static_cast<int>(controller_->DefaultState()), 0);
}

PlayResult AnimatorPlayer::Play(std::string_view state, float normalizedTime) {
  if (!controller_) return PlayResult::Error(fmt::format("cannot play \"{}\": no controller", state));
  const int index = controller_->FindState(state);
  if (index < 0) return PlayResult::Error(fmt::format("no state named \"{}\"", state));
  return Play(index, normalizedTime);
}

PlayResult AnimatorPlayer::Play(int stateIndex, float normalizedTime) {
  if (!controller_) return PlayResult::Error("cannot play a state: no controller");
  if (stateIndex < 0 || static_cast<size_t>(stateIndex) >= controller_->StateCount())
    return PlayResult::Error(fmt::format("no state number {}", stateIndex));
  // NaN would slip past the negative test below and reach the clip time. Negative infinity passes
  // here and simply means the start.
  if (std::isnan(normalizedTime) || (std::isinf(normalizedTime) && normalizedTime > 0))
    return PlayResult::Error(
        fmt::format("state \"{}\": normalized time {} is not a finite number",
                    controller_->State(static_cast<size_t>(stateIndex)).name, normalizedTime));
  Enter(stateIndex, normalizedTime < 0 ? 0.0f : normalizedTime);
  ++generation_;
  return PlayResult::Ok();
}

void AnimatorPlayer::Enter(int stateIndex, float normalizedTime) {
  current_ = stateIndex;
  const AnimatorState& state = controller_->State(static_cast<size_t>(stateIndex));
  const float length = state.clip->Length();
  // A looping state splits the time into passes and a remainder: 3.5 on a 2-second clip starts 1
  // second in with 3 passes completed.
  if (state.loop && length > 0) {
    const float whole = std::floor(normalizedTime);
    playback_.Start(state.clip.get(), (normalizedTime - whole) * length, static_cast<int>(whole));
  } else {
    playback_.Start(state.clip.get(), std::min(normalizedTime, 1.0f) * length);
  }
}

void AnimatorPlayer::Advance(float dt, AnimationEventSink& sink) {
  if (!controller_) return;
  float remaining = dt;
  // Terminates: each entry into a next state either uses up time or is a zero-length
  // state, and the controller refuses rings of zero-length states.
  while (true) {
    const AnimatorState& state = controller_->State(static_cast<size_t>(current_));
    const ClipPlayback::Step step =
        playback_.Advance(remaining, state.speed * speed_, state.loop, sink, generation_);
    // After an interruption the receiver's Play has already set the new state, so this step's
    // result must not move it on.
    if (step.interrupted || !step.ended || state.nextIndex < 0) return;
    // The leftover is in real seconds, so the next state applies its own speed to it. At speed 1,
    // a dt of 0.5 with 0.2 to the end passes on 0.3.
    remaining = step.leftover;
    Enter(state.nextIndex, 0);
  }
}

void AnimatorPlayer::SetSpeed(float speed) { speed_ = speed > 0 ? speed : 0.0f; }

const std::string& AnimatorPlayer::CurrentStateName() const {
  static const std::string kNone;
  return controller_ ? controller_->State(static_cast<size_t>(current_)).name : kNone;
}

bool AnimatorPlayer::HasState(std::string_view state) const {
  return controller_ && controller_->FindState(state) >= 0;
}

}  // namespace engine
