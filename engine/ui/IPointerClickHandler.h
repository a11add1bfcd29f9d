#pragma once
// Mixin for UI components: called by the event system when a pointer went down and up on the same object.
// The handler is found on the object hit or its nearest parent that has one.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine
