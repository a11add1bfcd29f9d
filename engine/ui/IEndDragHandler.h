#pragma once
// Mixin for UI components: called by the event system when a pointer that was dragging lifts (or is cancelled).
// The handler is found on the object hit or its nearest parent that has one.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
