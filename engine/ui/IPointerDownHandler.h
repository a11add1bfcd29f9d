#pragma once
// Mixin for UI components: called by the event system when a pointer goes down on the object.
// The handler is found on the object hit or its nearest parent that has one.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

}  // namespace engine
