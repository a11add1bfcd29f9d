/*
 * Builds clips from JSON and puts any clip's data into the form its users rely on. FromJson reads
 * the top-level fields, passes each curve and event through ReadCurve and ReadEvent, settles the
 * length, and hands the lot to the constructor, which clamps and sorts events, hashes paths and
 * counts property runs. Reading stops at the first fault, so a partly read clip is never returned.
 * The location text ("curves[2]", "events[0]") is built on the way down so that a message can name
 * the exact field.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include <fmt/format.h>

#include "engine/anim/AnimJson.h"

namespace engine {

using animjson::Fail;

// A negative length becomes 0, which also keeps the clamp of event times valid: std::clamp needs
// its low bound to be no greater than its high one.
AnimationClip::AnimationClip(std::string name, float length, bool loop,
                             std::vector<PropertyCurve> curves, std::vector<AnimationEvent> events)
    : name_(std::move(name)),
      length_(std::max(length, 0.0f)),
      loop_(loop),
      curves_(std::move(curves)),
      events_(std::move(events)) {
  // An event past the end could never fire; keep it at the end, where it still does.
  for (auto& e : events_) e.time = std::clamp(e.time, 0.0f, length_);
  // Sorting comes after clamping, so events pulled back to the end keep their given order. In a
  // clip of length 1, events listed at 3 and then 2 both move to 1 and stay in that order; sorted
  // first, they would swap.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  for (size_t i = 0; i < curves_.size(); ++i) {
    // Overwrites whatever hash the caller left. It must stay the hash of a string_view over the
    // same characters, and `path` must not change afterwards, or lookups by hash would miss.
    curves_[i].pathHash = std::hash<std::string_view>{}(curves_[i].path);
    // Only the neighbour before is compared, so the count is an upper bound. Position x, y, z of
    // "Panel", then its alpha, then its position x again make 3 runs for 2 properties. The first
    // curve has no neighbour and starts a run.
    const PropertyCurve* before = i > 0 ? &curves_[i - 1] : nullptr;
    const AnimatedProperty& p = curves_[i].property;
    if (!before || before->path != curves_[i].path || before->property.kind != p.kind ||
        before->property.component != p.component || before->property.field != p.field)
      ++propertyRuns_;
  }
}

namespace {

// On failure `out` may be half filled; FromJson then drops the whole list.
bool ReadCurve(const nlohmann::json& j, const std::string& at, PropertyCurve* out,
               std::string* error) {
  if (!animjson::CheckObject(j, {"path", "property", "keys"}, at, error)) return false;
  if (!animjson::ReadString(j, "path", at, &out->path, error)) return false;

  auto property = j.find("property");
  if (property == j.end()) return Fail(error, fmt::format("{}.property: missing", at));
  if (!property->is_string())
    return Fail(error, fmt::format("{}.property: expected a string", at));
  std::string reason;
  auto parsed = AnimatedProperty::Parse(property->get<std::string>(), &reason);
  if (!parsed) return Fail(error, fmt::format("{}.property: {}", at, reason));
  out->property = std::move(*parsed);

  auto keys = j.find("keys");
  if (keys == j.end()) return Fail(error, fmt::format("{}.keys: missing", at));
  // The curve reader gets the full location and writes its own message, so a failure is passed on
  // unchanged. An empty key array is accepted and gives a curve that is 0 throughout.
  auto curve = AnimationCurve::FromJson(*keys, error, at + ".keys");
  if (!curve) return false;
  out->curve = std::move(*curve);
  return true;
}

bool ReadEvent(const nlohmann::json& j, const std::string& at, AnimationEvent* out,
               std::string* error) {
  if (!animjson::CheckObject(j, {"time", "function", "argument"}, at, error)) return false;
  if (!animjson::ReadFloat(j, "time", at, &out->time, error)) return false;
  // Refused here because the constructor would quietly move the event to 0.
  if (out->time < 0) return Fail(error, fmt::format("{}.time: must not be negative", at));
  if (!j.contains("function")) return Fail(error, fmt::format("{}.function: missing", at));
  if (!animjson::ReadString(j, "function", at, &out->function, error)) return false;
  if (out->function.empty()) return Fail(error, fmt::format("{}.function: must not be empty", at));
  if (auto arg = j.find("argument"); arg != j.end()) {
    // An explicit null is accepted and means the same as leaving the argument out; arrays and
    // objects are refused.
    if (!(arg->is_null() || arg->is_number() || arg->is_string() || arg->is_boolean()))
      return Fail(error, fmt::format("{}.argument: expected a number, a string or true/false", at));
    out->argument = *arg;
  }
  return true;
}

}  // namespace

std::optional<AnimationClip> AnimationClip::FromJson(const nlohmann::json& doc, std::string* error,
                                                     std::string_view defaultName) {
  if (!animjson::CheckObject(doc, {"name", "length", "loop", "curves", "events"}, "", error))
    return std::nullopt;

  std::string name(defaultName);
  bool loop = false;
  // Only a placeholder: `hasLength` decides whether a length was given, so a written -1 is still
  // an error.
  float length = -1;
  if (!animjson::ReadString(doc, "name", "", &name, error) ||
      !animjson::ReadBool(doc, "loop", "", &loop, error) ||
      !animjson::ReadFloat(doc, "length", "", &length, error))
    return std::nullopt;
  const bool hasLength = doc.contains("length");
  if (hasLength && length < 0) {
    Fail(error, "length: must not be negative");
    return std::nullopt;
  }

  std::vector<PropertyCurve> curves;
  if (auto it = doc.find("curves"); it != doc.end()) {
    if (!it->is_array()) {
      Fail(error, "curves: expected an array");
      return std::nullopt;
    }
    curves.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i)
      if (!ReadCurve((*it)[i], fmt::format("curves[{}]", i), &curves[i], error)) return std::nullopt;
  }

  std::vector<AnimationEvent> events;
  if (auto it = doc.find("events"); it != doc.end()) {
    if (!it->is_array()) {
      Fail(error, "events: expected an array");
      return std::nullopt;
    }
    events.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i)
      if (!ReadEvent((*it)[i], fmt::format("events[{}]", i), &events[i], error)) return std::nullopt;
  }

  if (!hasLength) {
    // Starting from 0 keeps the length from going negative when all keys lie before 0. Curves
    // ending at 0.5 and 0.8 with an event at 1.2 give 1.2.
    length = 0;
    for (const auto& c : curves) length = std::max(length, c.curve.EndTime());
    for (const auto& e : events) length = std::max(length, e.time);
  }
  // Can only fail for a written length, since a derived one covers every event. It runs before the
  // constructor, which would clamp the time silently and sort the list, so `i` still matches the
  // position in the document. An event exactly at the length passes.
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].time > length) {
      Fail(error, fmt::format("events[{}].time: {} is past the clip's length {}", i,
                              events[i].time, length));
      return std::nullopt;
    }
  }
  return AnimationClip(std::move(name), length, loop, std::move(curves), std::move(events));
}

}  // namespace engine
