#pragma once
// How townsfolk and enemies move: the transform goes towards the point one unit ahead
// along its own forward direction by at most speed x dt, so a character advances at
// its speed and by at most one unit in a frame (a long hitch never flings it away).
#include "engine/loop/Time.h"
#include "engine/object/Math.h"
#include "engine/object/Transform.h"

namespace Vantor::Palvo {

inline void StepForward(engine::Transform& t, float speed) {
  const glm::vec3 p = t.position();
  t.SetPosition(engine::MoveTowards(p, p + t.forward(), speed * engine::Time::deltaTime()));
}

}  // namespace Vantor::Palvo
