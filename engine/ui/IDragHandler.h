#pragma once
// Mixin for UI components: called by the event system each frame a dragging pointer
// moves. The drag target is the nearest object, from the one hit upwards, with a
// begin-drag or drag handler.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
  /// False: the drag begins with the first movement (sliders), not after the event
  /// system's threshold (pagers, which must leave taps to the buttons on them).
  virtual bool UsesDragThreshold() const { return true; }
};

}  // namespace engine
