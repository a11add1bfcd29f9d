/*
 * Shifts a pose's position by the manager's summed jolts times the gain, leaving rotation and
 * field of view alone.
 */
#include "engine/vcam/ImpulseListener.h"

#include "engine/vcam/ImpulseManager.h"

namespace engine {

void ImpulseListener::Describe(TypeBuilder<ImpulseListener>& t) {
  t.Base<Behaviour>();
  t.Field("gain", &ImpulseListener::gain);
}

void ImpulseListener::Apply(CameraPose& pose, double now) const {
  if (gain == 0.f) return;
  pose.position += ImpulseManager::Current().SignalAt(now) * gain;
}

}  // namespace engine
