#pragma once
// A scripted input backend: events at given times (seconds on whatever clock the
// caller advances, usually the run's unscaled time), fed into an Input as that clock
// passes them. Tests, the autoplay bot and demos play input with it headless.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/platform/Input.h"

namespace engine {

class InputScript {
 public:
  /// Adds `event` at `time`. Events run in time order; at equal times, in the order
  /// they were added. An event added at a time already passed goes with the next Feed.
  InputScript& Add(double time, InputEvent event);

  // Shorthands for Add.
  InputScript& PointerDown(double time, int id, glm::vec2 position);
  InputScript& PointerMove(double time, int id, glm::vec2 position);
  InputScript& PointerUp(double time, int id, glm::vec2 position);
  InputScript& PointerCancel(double time, int id);
  InputScript& KeyDown(double time, std::string name);
  InputScript& KeyUp(double time, std::string name);
  InputScript& FocusLost(double time);
  /// Committed typed text (see Input::TypeText).
  InputScript& Text(double time, std::string utf8);
  /// Down and up at the same instant: one frame down, the next up.
  InputScript& Tap(double time, glm::vec2 position, int id = 0);
  /// Down at `from` at `start`, `steps` evenly timed moves reaching `to` at `end`, up there.
  InputScript& Drag(double start, double end, glm::vec2 from, glm::vec2 to, int steps = 10, int id = 0);

  /// Feeds `input` every event whose time is at or before `now` and not fed yet.
  /// Returns how many were fed.
  size_t Feed(Input& input, double now);

  /// True once every event has been fed.
  bool Done() const { return next_ == events_.size(); }
  /// The time of the last event (0 for an empty script).
  double EndTime() const { return events_.empty() ? 0.0 : events_.back().first; }
  /// Starts feeding from the first event again.
  void Rewind() { next_ = 0; }

 private:
  std::vector<std::pair<double, InputEvent>> events_;  // sorted by time
  size_t next_ = 0;                                    // the first event not fed
};

}  // namespace engine
