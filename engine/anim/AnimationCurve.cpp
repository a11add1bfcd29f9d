/*
 * Evaluates cubic Hermite curves and builds them from keys, simple shapes or JSON. Evaluate finds
 * its segment by binary search, so it depends on keys being in time order. AddKey enforces that
 * order and FromJson appends through it, while the shape builders use the constructor that takes
 * keys unchecked, so their callers must pass t0 <= t1.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimJson.h"

namespace engine {

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  // With several keys at the first time, the first one wins here. At a step inside the curve the
  // later key wins: for keys at 0, 1, 1, 2, the search at t = 1 passes both middle keys, and k0 is
  // the second of them.
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;

  // First key later than t; t lies strictly inside the keys, so both ends exist.
  auto after = std::upper_bound(keys_.begin(), keys_.end(), t,
                                [](float time, const Keyframe& k) { return time < k.time; });
  const Keyframe& k1 = *after;
  const Keyframe& k0 = *(after - 1);
  const float span = k1.time - k0.time;  // > 0: k0.time <= t < k1.time
  // Must come before the blend: an infinite tangent times a weight of 0 would give NaN.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

  const float s = (t - k0.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Weights of the two values and two slopes. Halfway (s = 0.5) they are 0.5, 0.125, 0.5 and
  // -0.125, so equal slopes cancel out and the result is the mean of the two values.
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * k0.outTangent * span + h01 * k1.value + h11 * k1.inTangent * span;
}

bool AnimationCurve::AddKey(const Keyframe& key) {
  if (!keys_.empty() && key.time < keys_.back().time) return false;
  keys_.push_back(key);
  return true;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Both keys at one time would divide by zero; the slope is then 0 and the pair forms a step.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

// From 0 to 10, a quarter of the way in time gives 1.5625 and halfway gives 5.
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

namespace {

using animjson::Fail;

bool ReadNumber(const nlohmann::json& j, float* out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // A NaN time would slip past AddKey, because every comparison with NaN is false, and break the
  // order the search needs.
  if (!std::isfinite(d)) return false;
  *out = static_cast<float>(d);
  return true;
}

bool ReadKey(const nlohmann::json& j, const std::string& at, Keyframe* key, std::string* error) {
  if (j.is_array()) {
    if (j.size() != 2 && j.size() != 4)
      return Fail(error, fmt::format("{}: expected [time, value] or [time, value, inTangent, "
                                     "outTangent], got {} numbers", at, j.size()));
    // Slot order is the array order. A two-number key leaves both tangents at their default of 0.
    float* slots[4] = {&key->time, &key->value, &key->inTangent, &key->outTangent};
    for (size_t i = 0; i < j.size(); ++i)
      if (!ReadNumber(j[i], slots[i]))
        return Fail(error, fmt::format("{}[{}]: expected a number", at, i));
    return true;
  }
  if (j.is_object()) {
    struct Field {
      const char* name;
      float* slot;
      bool required;
    };
    const Field fields[] = {{"time", &key->time, true},
                            {"value", &key->value, true},
                            {"inTangent", &key->inTangent, false},
                            {"outTangent", &key->outTangent, false}};
    // Unknown names are checked first, so a misspelt tangent is reported instead of silently
    // staying 0.
    for (const auto& item : j.items()) {
      const std::string& name = item.key();
      if (std::none_of(std::begin(fields), std::end(fields),
                       [&n = name](const Field& f) { return n == f.name; }))
        return Fail(error, fmt::format("{}.{}: unknown field", at, name));
    }
    for (const Field& f : fields) {
      auto it = j.find(f.name);
      if (it == j.end()) {
        if (f.required) return Fail(error, fmt::format("{}.{}: missing", at, f.name));
        continue;
      }
      if (!ReadNumber(*it, f.slot))
        return Fail(error, fmt::format("{}.{}: expected a number", at, f.name));
    }
    return true;
  }
  return Fail(error, fmt::format("{}: expected a key as an array or an object", at));
}

}  // namespace

std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::json& doc,
                                                       std::string* error,
                                                       std::string_view where) {
  if (!doc.is_array()) {
    Fail(error, fmt::format("{}: expected an array of keys", where));
    return std::nullopt;
  }
  AnimationCurve curve;
  curve.keys_.reserve(doc.size());
  for (size_t i = 0; i < doc.size(); ++i) {
    const std::string at = fmt::format("{}[{}]", where, i);
    Keyframe key;
    if (!ReadKey(doc[i], at, &key, error)) return std::nullopt;
    // Equal times are accepted. A refusal implies an earlier key exists, so reading back() for the
    // message is valid.
    if (!curve.AddKey(key)) {
      Fail(error, fmt::format("{}: time {} is before the previous key's time {}", at, key.time,
                              curve.keys_.back().time));
      return std::nullopt;
    }
  }
  return curve;
}

}  // namespace engine
