/*
 * Keeps the enabled cameras as plain pointers and numbers each enabling from one rising counter,
 * which Best uses to break ties in priority.
 */
#include "engine/vcam/VirtualCameraRegistry.h"

#include <algorithm>

#include "engine/object/Runtime.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

VirtualCameraRegistry& VirtualCameraRegistry::Current() { return Runtime::Current().Statics<VirtualCameraRegistry>(); }

uint64_t VirtualCameraRegistry::Enable(VirtualCamera& camera) {
  // A camera is listed once, yet a repeated call still returns a newer stamp.
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
  return ++counter_;
}

void VirtualCameraRegistry::Disable(VirtualCamera& camera) { std::erase(cameras_, &camera); }

VirtualCamera* VirtualCameraRegistry::Best() const {
  VirtualCamera* best = nullptr;
  // Priorities 10, 20, 20 with stamps 3, 1, 2 give the third camera.
  for (VirtualCamera* c : cameras_)
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->ActivationStamp() > best->ActivationStamp()))
      best = c;
  return best;
}

}  // namespace engine
