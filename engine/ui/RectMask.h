#pragma once
// Clips the subtree to this element's rect, for drawing and for pointer hits (pager
// viewports, scrolling lists). Nested masks intersect. The clip is the rect's
// axis-aligned bounds on screen, so a rotated mask clips to its bounding box.
#include "engine/object/Behaviour.h"

namespace engine {

class RectMask final : public Behaviour {
 public:
  static void Describe(TypeBuilder<RectMask>& t);
};

}  // namespace engine
