#pragma once
// The state list of an animator: named states, each a clip played at a speed, looping
// or running once into an optional next state. Immutable once built; animators share it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine {

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  ///< never null in a built controller
  float speed = 1;                            ///< clip seconds per second, >= 0
  /// Wraps at the end of each pass; a zero-length clip never loops.
  bool loop = false;
  /// State entered when a non-looping pass ends; "" holds the last pose instead.
  std::string next;
  /// Index of `next`, filled in when the controller is built; -1 for none.
  int nextIndex = -1;
};

/// Turns a clip path of a controller asset into the clip; on failure returns null and
/// sets *error to why.
using ClipLoader =
    std::function<std::shared_ptr<const AnimationClip>(const std::string& path, std::string* error)>;

class AnimatorController {
 public:
  /// Checks and links `states`: at least one state, unique non-empty names, a clip each,
  /// a speed that is finite and not negative, every `next` naming a state, and no ring
  /// of zero-length states.
  /// `defaultState` "" means the first. On failure returns nothing and sets *error.
  static std::optional<AnimatorController> Create(std::vector<AnimatorState> states,
                                                  std::string* error,
                                                  std::string_view defaultState = "");

  /// Reads
  ///   {"default": "IdleWindow",
  ///    "states": [{"name": "ShowWindow", "clip": "anim/window_show.json", "speed": 1,
  ///                "loop": false, "next": "IdleWindow"}, ...]}
  /// "clip" is a path given to `loader` or a clip object in place (see AnimationClip).
  /// "loop" defaults to the clip's own flag; "default" to the first state.
  /// Errors name the field: "states[1].next: no state named \"Idle\"".
  static std::optional<AnimatorController> FromJson(const nlohmann::json& data,
                                                    const ClipLoader& loader, std::string* error);

  size_t StateCount() const { return states_.size(); }
  const AnimatorState& State(size_t index) const { return states_[index]; }
  const std::vector<AnimatorState>& States() const { return states_; }
  /// Index of the state named `name`, or -1.
  int FindState(std::string_view name) const;
  size_t DefaultState() const { return default_; }

 private:
  AnimatorController() = default;
  std::vector<AnimatorState> states_;
  size_t default_ = 0;
};

}  // namespace engine
