#pragma once
// What a pointer handler is told about the pointer that reached it.
#include <glm/vec2.hpp>

namespace engine {

struct PointerEventData {
  int pointerId = -1;               // the touch's finger id (the mouse is a touch too)
  glm::vec2 position{0.f};          // window pixels, origin top-left
  glm::vec2 delta{0.f};             // movement since this pointer's last event
  glm::vec2 pressPosition{0.f};     // where it went down
  bool dragging = false;            // a drag has begun on this press
};

}  // namespace engine
