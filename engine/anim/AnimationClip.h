#pragma once
// Animation data: property curves over the animated object and its children, and
// events that call operations by name. Clips are immutable once loaded and shared
// (through shared_ptr<const AnimationClip>) by every animator that plays them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimationCurve.h"

namespace engine {

/// One animated value.
struct PropertyCurve {
  /// Child path relative to the animated object ("Panel/Icon"); "" is the object itself.
  std::string path;
  AnimatedProperty property;
  AnimationCurve curve;
  /// std::hash of `path`, set by the clip that holds the curve (bindings look paths up by it).
  size_t pathHash = 0;
};

/// A call by name at a moment of the clip.
struct AnimationEvent {
  float time = 0;            ///< seconds into the clip, 0..length
  std::string function;      ///< operation name, resolved by the component glue
  nlohmann::json argument;   ///< constant argument: number, string or bool; null = none
};

class AnimationClip {
 public:
  AnimationClip() = default;
  /// Events are sorted by time here (stable: events at one time keep their order), and
  /// their times are clamped to 0..length.
  AnimationClip(std::string name, float length, bool loop, std::vector<PropertyCurve> curves,
                std::vector<AnimationEvent> events);

  const std::string& Name() const { return name_; }
  /// Seconds of one pass; 0 is allowed (a pose or an instant event).
  float Length() const { return length_; }
  /// Whether the clip wraps by default; an animator state may override it.
  bool Loop() const { return loop_; }
  const std::vector<PropertyCurve>& Curves() const { return curves_; }
  /// Runs of curves one after another on one path and property (x, y, z of a position):
  /// at most that many things the clip drives, known before binding it.
  size_t PropertyRuns() const { return propertyRuns_; }
  /// In time order.
  const std::vector<AnimationEvent>& Events() const { return events_; }

  /// Calls f(curveIndex, curve, value) for each curve, in order, at `time` seconds.
  /// The index is stable for the clip's life, so callers can cache a binding per curve.
  template <class F>
  void Sample(float time, F&& f) const {
    for (size_t i = 0; i < curves_.size(); ++i) f(i, curves_[i], curves_[i].curve.Evaluate(time));
  }

  /// Reads
  ///   {"name": "ShowWindow", "length": 0.5, "loop": false,
  ///    "curves": [{"path": "Panel", "property": "CanvasGroup.alpha", "keys": [[0, 0, 0, 0], ...]}],
  ///    "events": [{"time": 0.5, "function": "ShowSkipButton", "argument": 1}]}
  /// Every field is optional but a curve's property and keys and an event's function.
  /// Without "length" the clip lasts until its latest key or event.
  /// On failure returns nothing and sets *error to a message naming the field,
  /// e.g. "curves[2].property: expected a string". `name` is the clip's name when the
  /// document gives none.
  static std::optional<AnimationClip> FromJson(const nlohmann::json& data, std::string* error,
                                               std::string_view name = {});

 private:
  std::string name_;
  float length_ = 0;
  bool loop_ = false;
  std::vector<PropertyCurve> curves_;
  std::vector<AnimationEvent> events_;
  size_t propertyRuns_ = 0;
};

}  // namespace engine
