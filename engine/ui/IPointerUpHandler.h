#pragma once
// Mixin for UI components: called by the event system when a pointer that went down on the object lifts (or is cancelled).
// The handler is found on the object hit or its nearest parent that has one.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace engine
