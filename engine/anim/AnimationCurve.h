#pragma once
// A float-over-time curve made of cubic Hermite segments, the shape every animated
// property and every blend-over-lifetime value in the game uses.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

/// One key of a curve. Tangents are slopes in value per second; a segment scales them
/// by its own length, so moving a key in time keeps the slopes it was given.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   ///< slope arriving at this key
  float outTangent = 0;  ///< slope leaving this key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys must be in non-decreasing time order (two keys at one time make a step).
  explicit AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {}

  /// The curve at time t: Hermite between the keys around t, the first key's value
  /// before it and the last key's value after it; 0 for an empty curve.
  /// An infinite tangent on either end of a segment holds the segment's first value
  /// (a stepped segment).
  float Evaluate(float t) const;

  const std::vector<Keyframe>& Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }
  /// Time of the last key; 0 for an empty curve.
  float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  /// Appends a key; it must not be earlier than the last one (returns false and
  /// changes nothing when it is).
  bool AddKey(const Keyframe& key);

  /// One flat value over [t0, t1].
  static AnimationCurve Constant(float t0, float t1, float value);
  /// A straight line from (t0, v0) to (t1, v1): both tangents are the line's slope.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// From (t0, v0) to (t1, v1) with flat tangents: starts and ends at rest.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  /// Reads `[[t, v, in, out], ...]` (or `[t, v]` with flat tangents) or
  /// `[{"time", "value", "inTangent", "outTangent"}, ...]` (tangents optional, 0).
  /// On failure returns nothing and sets *error to a message that starts with `where`
  /// and names the key and field, e.g. "keys[2].time: expected a number".
  static std::optional<AnimationCurve> FromJson(const nlohmann::json& data, std::string* error,
                                                std::string_view where = "keys");

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
