#pragma once
// Test receiver: records the function names of fired events, and runs an optional
// reaction so a test can call back into the player from inside an event.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationEventSink.h"

namespace engine {

class RecordingSink final : public AnimationEventSink {
 public:
  void OnAnimationEvent(const AnimationEvent& event) override {
    fired.push_back(event.function);
    if (react) react(event);
  }
  /// The names fired since the last call, then forgets them.
  std::vector<std::string> Take() { return std::exchange(fired, {}); }

  std::vector<std::string> fired;
  std::function<void(const AnimationEvent&)> react;
};

}  // namespace engine
