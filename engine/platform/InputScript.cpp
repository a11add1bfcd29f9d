/*
 * Keeps a time-ordered list of input events and hands them to an Input as the caller's clock
 * advances. The shorthands build events and pass them through Add, which sorts each one into the
 * part not yet fed; Feed then moves a shared index forward over that list. Each builder returns
 * the script, so calls can be chained.
 */
#include "engine/platform/InputScript.h"

#include <algorithm>

namespace engine {

InputScript& InputScript::Add(double time, InputEvent event) {
  // After every event at the same time, and never among those already fed.
  auto first = events_.begin() + static_cast<std::ptrdiff_t>(next_);
  // With times 1, 2, 2 and one event fed, a new event at 2 goes last, and one at 0.5 goes to index
  // 1, next to be fed.
  auto at = std::upper_bound(first, events_.end(), time,
                             [](double t, const auto& entry) { return t < entry.first; });
  events_.insert(at, {time, std::move(event)});
  return *this;
}

InputScript& InputScript::PointerDown(double time, int id, glm::vec2 position) {
  return Add(time, {InputEvent::Kind::PointerDown, id, position, {}});
}
InputScript& InputScript::PointerMove(double time, int id, glm::vec2 position) {
  return Add(time, {InputEvent::Kind::PointerMove, id, position, {}});
}
InputScript& InputScript::PointerUp(double time, int id, glm::vec2 position) {
  return Add(time, {InputEvent::Kind::PointerUp, id, position, {}});
}
InputScript& InputScript::PointerCancel(double time, int id) {
  return Add(time, {InputEvent::Kind::PointerCancel, id, {}, {}});
}
InputScript& InputScript::KeyDown(double time, std::string name) {
  return Add(time, {InputEvent::Kind::KeyDown, 0, {}, std::move(name)});
}
InputScript& InputScript::KeyUp(double time, std::string name) {
  return Add(time, {InputEvent::Kind::KeyUp, 0, {}, std::move(name)});
}
InputScript& InputScript::FocusLost(double time) {
  return Add(time, {InputEvent::Kind::FocusLost, 0, {}, {}});
}

InputScript& InputScript::Text(double time, std::string utf8) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  // Feed uses Push rather than TypeText, so the text is cleaned here.
  e.key = Input::CleanText(utf8);
  return Add(time, std::move(e));
}

InputScript& InputScript::Tap(double time, glm::vec2 position, int id) {
  PointerDown(time, id, position);
  return PointerUp(time, id, position);
}

InputScript& InputScript::Drag(double start, double end, glm::vec2 from, glm::vec2 to, int steps, int id) {
  // Keeps the division below from dividing by zero and guarantees a move that reaches the end
  // point.
  steps = std::max(steps, 1);
  PointerDown(start, id, from);
  for (int i = 1; i <= steps; ++i) {
    // From 0 to 1 in 4 steps, moves fall at 0.25, 0.5, 0.75 and 1; the last precedes the up at the
    // same time because it is added first.
    const double f = static_cast<double>(i) / steps;
    PointerMove(start + (end - start) * f, id, from + (to - from) * static_cast<float>(f));
  }
  return PointerUp(end, id, to);
}

size_t InputScript::Feed(Input& input, double now) {
  const size_t first = next_;
  while (next_ < events_.size() && events_[next_].first <= now) {
    // Pushes a copy, so the list stays whole for Rewind.
    input.Push(events_[next_].second);
    ++next_;
  }
  return next_ - first;
}

}  // namespace engine
