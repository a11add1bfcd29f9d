#pragma once
// Mixin for UI components: called by the event system when a pointer that went down on the object starts to drag.
// The handler is found on the object hit or its nearest parent that has one.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
