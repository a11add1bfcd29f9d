/*
 * Moves a time through one clip and sends out the events it passes. Start sets the head and finds
 * the first pending event; Advance then alternates between firing what is due at the current time
 * and jumping to the clip's end or to where the time runs out.
 */
#include "engine/anim/ClipPlayback.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

void ClipPlayback::Start(const AnimationClip* clip, float clipTime, int passes) {
  clip_ = clip;
  passes_ = passes;
  ended_ = false;
  time_ = clip ? std::clamp(clipTime, 0.0f, clip->Length()) : 0.0f;
  nextEvent_ = 0;
  if (clip) {
    const auto& events = clip->Events();
    // The binary search relies on the clip's events being sorted by time.
    nextEvent_ = static_cast<size_t>(
        std::lower_bound(events.begin(), events.end(), time_,
                         [](const AnimationEvent& e, float t) { return e.time < t; }) -
        events.begin());
  }
}

float ClipPlayback::NormalizedTime() const {
  if (!clip_) return 0;
  if (ended_) return 1;
  const float length = clip_->Length();
  return length > 0 ? static_cast<float>(passes_) + time_ / length : 0.0f;
}

bool ClipPlayback::FireUpTo(float t, AnimationEventSink& sink, const uint64_t& generation,
                            uint64_t start) {
  const auto& events = clip_->Events();
  while (nextEvent_ < events.size() && events[nextEvent_].time <= t) {
    // Step past the event before the call: the receiver may look at or restart us.
    const AnimationEvent& event = events[nextEvent_++];
    sink.OnAnimationEvent(event);
    if (generation != start) return false;
  }
  return true;
}

ClipPlayback::Step ClipPlayback::Advance(float dt, float rate, bool loop, AnimationEventSink& sink,
                                         const uint64_t& generation) {
  Step step;
  float remaining = dt > 0 ? dt : 0.0f;
  if (!clip_) return step;
  if (ended_) {
    step.ended = true;
    step.leftover = remaining;
    return step;
  }
  // `generation` is a reference to the owner's live counter, so this copy is what shows a change
  // made during an event call.
  const uint64_t start = generation;
  const float length = clip_->Length();
  loop = loop && length > 0;
  if (!(rate > 0)) rate = 0;

  while (true) {
    // Firing comes before moving, so even a dt of 0 delivers events at the starting moment, and
    // events at the very end fire before the wrap.
    if (!FireUpTo(time_, sink, generation, start)) {
      step.interrupted = true;
      return step;
    }
    if (time_ >= length) {
      if (!loop) {
        time_ = length;
        ended_ = true;
        step.ended = true;
        step.leftover = remaining;
        return step;
      }
      time_ = 0;
      ++passes_;
      nextEvent_ = 0;
      // Without events there is nothing to fire per pass: skip whole passes at once.
      if (clip_->Events().empty() && rate > 0 && remaining * rate > length) {
        const double whole = std::floor(static_cast<double>(remaining) * rate / length);
        // A huge speed makes more passes than an int counts: the count saturates.
        passes_ = static_cast<int>(std::min(static_cast<double>(passes_) + whole, static_cast<double>(INT_MAX)));
        remaining = std::max(0.0f, static_cast<float>(remaining - whole * length / rate));
      }
      continue;
    }
    if (remaining <= 0 || rate <= 0) return step;
    const float timeToEnd = (length - time_) / rate;
    if (remaining < timeToEnd) {
      time_ = std::min(time_ + remaining * rate, length);
      remaining = 0;
    } else {
      // Landing exactly on the end also comes here. Setting time_ to length, not adding up to it,
      // makes the end test above certain to hold despite rounding.
      remaining -= timeToEnd;
      time_ = length;
    }
  }
}

}  // namespace engine
