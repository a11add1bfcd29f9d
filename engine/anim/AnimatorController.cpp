/*
 * Builds a controller in two stages: FromJson turns the document into state records, loading or
 * parsing each clip on the way, and Create checks the records and links them by index. Lists made
 * in code enter at Create, so both routes meet the same rules on names, clips, speeds and links.
 * Work stops at the first problem, and its message names the field at fault.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimJson.h"

namespace engine {

using animjson::Fail;

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::optional<AnimatorController> AnimatorController::Create(std::vector<AnimatorState> states,
                                                             std::string* error,
                                                             std::string_view defaultState) {
  AnimatorController c;
  c.states_ = std::move(states);
  auto fail = [&](std::string message) -> std::optional<AnimatorController> {
    Fail(error, std::move(message));
    return std::nullopt;
  };
  if (c.states_.empty()) return fail("states: expected at least one state");
  for (size_t i = 0; i < c.states_.size(); ++i) {
    const AnimatorState& s = c.states_[i];
    if (s.name.empty()) return fail(fmt::format("states[{}].name: must not be empty", i));
    // FindState returns the first match, so any result but i means an earlier state has the name.
    // With names A, B, A, the check at i = 2 finds 0 and fails.
    if (c.FindState(s.name) != static_cast<int>(i))
      return fail(fmt::format("states[{}].name: \"{}\" is already the name of states[{}]", i,
                              s.name, c.FindState(s.name)));
    if (!s.clip) return fail(fmt::format("states[{}].clip: missing", i));
    // NaN < 0 is false, so it is the isfinite test that turns NaN away.
    if (!std::isfinite(s.speed) || s.speed < 0)
      return fail(fmt::format("states[{}].speed: expected a number not below 0", i));
  }
  // Linking waits until all names are checked, so a state may name a later one, or itself, as its
  // next.
  for (size_t i = 0; i < c.states_.size(); ++i) {
    AnimatorState& s = c.states_[i];
    // Overwrites any index the caller passed in; the name in next alone decides the link.
    s.nextIndex = -1;
    if (s.next.empty()) continue;
    s.nextIndex = c.FindState(s.next);
    if (s.nextIndex < 0) return fail(fmt::format("states[{}].next: no state named \"{}\"", i, s.next));
  }
  // A ring of zero-length states would pass round for ever within one frame.
  for (size_t i = 0; i < c.states_.size(); ++i) {
    int at = static_cast<int>(i);
    // Follows the links from state i for as long as the clips have no length. A walk without a
    // ring takes at most one step per state, so a larger count proves a ring. Two zero-length
    // states naming each other reach steps = 3, above the 2 states, and are refused; a chain of
    // two that ends stops at steps = 2 with at = -1. A clip with some length anywhere in the ring
    // ends the walk. The clip pointers were checked by the first loop.
    size_t steps = 0;
    while (at >= 0 && c.states_[static_cast<size_t>(at)].clip->Length() <= 0 &&
           steps <= c.states_.size()) {
      at = c.states_[static_cast<size_t>(at)].nextIndex;
      ++steps;
    }
    if (steps > c.states_.size())
      return fail(fmt::format("states[{}].next: \"{}\" leads round a ring of zero-length states "
                              "that never ends", i, c.states_[i].next));
  }
  // An empty name leaves default_ at 0, which is valid because an empty state list was refused
  // above.
  if (!defaultState.empty()) {
    const int index = c.FindState(defaultState);
    if (index < 0) return fail(fmt::format("default: no state named \"{}\"", defaultState));
    c.default_ = static_cast<size_t>(index);
  }
  return c;
}

namespace {

// The order of reading matters: the name comes first because a clip in place may borrow it, and
// the clip comes before "loop" because it supplies that default.
bool ReadState(const nlohmann::json& j, const std::string& at, const ClipLoader& loader,
               AnimatorState* out, std::string* error) {
  if (!animjson::CheckObject(j, {"name", "clip", "speed", "loop", "next"}, at, error)) return false;
  // ReadString also serves optional keys such as "next", so a required key needs its own test for
  // being there.
  if (!j.contains("name")) return Fail(error, fmt::format("{}.name: missing", at));
  if (!animjson::ReadString(j, "name", at, &out->name, error)) return false;

  auto clip = j.find("clip");
  if (clip == j.end()) return Fail(error, fmt::format("{}.clip: missing", at));
  if (clip->is_string()) {
    const std::string path = clip->get<std::string>();
    // An empty std::function tests as false, and calling it would throw. Clips given in place need
    // no loader.
    if (!loader)
      return Fail(error, fmt::format("{}.clip: \"{}\" is a path, and no clip loader was given", at,
                                     path));
    std::string reason;
    out->clip = loader(path, &reason);
    if (!out->clip)
      return Fail(error, fmt::format("{}.clip: \"{}\": {}", at, path,
                                     reason.empty() ? "could not be loaded" : reason));
  } else if (clip->is_object()) {
    // A clip in place goes by its state's name unless it has its own, so messages about
    // its curves can say which one.
    std::string reason;
    auto inlineClip = AnimationClip::FromJson(*clip, &reason, out->name);
    if (!inlineClip) return Fail(error, fmt::format("{}.clip.{}", at, reason));
    out->clip = std::make_shared<const AnimationClip>(std::move(*inlineClip));
  } else {
    return Fail(error, fmt::format("{}.clip: expected a clip path or a clip object", at));
  }

  // Set before ReadBool, so the clip's own flag stands when the state has no "loop" key.
  out->loop = out->clip->Loop();
  if (!animjson::ReadFloat(j, "speed", at, &out->speed, error) ||
      !animjson::ReadBool(j, "loop", at, &out->loop, error) ||
      !animjson::ReadString(j, "next", at, &out->next, error))
    return false;
  return true;
}

}  // namespace

std::optional<AnimatorController> AnimatorController::FromJson(const nlohmann::json& doc,
                                                               const ClipLoader& loader,
                                                               std::string* error) {
  if (!animjson::CheckObject(doc, {"default", "states"}, "", error)) return std::nullopt;
  std::string defaultState;
  if (!animjson::ReadString(doc, "default", "", &defaultState, error)) return std::nullopt;
  auto list = doc.find("states");
  if (list == doc.end() || !list->is_array()) {
    Fail(error, list == doc.end() ? "states: missing" : "states: expected an array");
    return std::nullopt;
  }
  // Sized up front, so each array element fills the slot of the same index and file order becomes
  // state order.
  std::vector<AnimatorState> states(list->size());
  for (size_t i = 0; i < list->size(); ++i)
    if (!ReadState((*list)[i], fmt::format("states[{}]", i), loader, &states[i], error))
      return std::nullopt;
  // Create takes an empty name to mean the first state, so an explicit "" has to be caught here,
  // while an absent key passes through.
  if (doc.contains("default") && defaultState.empty()) {
    Fail(error, "default: must not be empty");
    return std::nullopt;
  }
  return Create(std::move(states), error, defaultState);
}

}  // namespace engine
