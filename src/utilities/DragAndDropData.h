#pragma once
#include <cstdint>

#include "engine/object/Ref.h"
#include "engine/render/Camera.h"
#include "utilities/IDragAndDropHandler.h"

namespace Vantor::Casual::SDK {

struct DragAndDropData {
  IDragAndDropHandler* dragAndDropHandler = nullptr;  // not owned; must outlive the controller
  int32_t hitMask = 0;                                 // layers that can be picked up
  engine::Ref<engine::Camera> camera;                  // the pointer ray starts from it
  float velocityMultiplier = 10.f;
  float maxDistance = 100.f;
};

}  // namespace Vantor::Casual::SDK
