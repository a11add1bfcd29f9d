#pragma once
// A trigger's overlap with another collider starting or ending in the last step.
#include <cstdint>

#include "engine/physics/PhysicsIds.h"

namespace engine::physics {

enum class TriggerPhase { Enter, Exit };

struct TriggerEvent {
  ColliderId trigger;  // the collider marked as trigger
  ColliderId other;    // the solid collider that entered or left it
  /// Both colliders' user data as of the last step they overlapped: an exit caused by
  /// a destroyed collider still names it, though its handle is stale by then.
  uint64_t triggerUserData = 0;
  uint64_t otherUserData = 0;
  TriggerPhase phase = TriggerPhase::Enter;
};

}  // namespace engine::physics
