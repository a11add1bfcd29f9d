/*
 * Checks a jolt's definition and velocity, then hands both to the run's manager stamped with the
 * scaled time. The three overloads all end in the one taking a velocity, so its checks cover every
 * call.
 */
#include "engine/vcam/ImpulseSource.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/object/Runtime.h"
#include "engine/vcam/ImpulseManager.h"

namespace engine {

void ImpulseSource::Describe(TypeBuilder<ImpulseSource>& t) {
  t.Base<Behaviour>();
  t.Field("definition", &ImpulseSource::definition);
  t.Field("defaultVelocity", &ImpulseSource::defaultVelocity);
  // The cast picks the overload without arguments, since the bare name is ambiguous.
  t.Method("GenerateImpulse", static_cast<void (ImpulseSource::*)()>(&ImpulseSource::GenerateImpulse));
  t.Method("GenerateImpulseWithForce", &ImpulseSource::GenerateImpulseWithForce);
  t.Method("GenerateImpulseWithVelocity", &ImpulseSource::GenerateImpulseWithVelocity);
}

void ImpulseSource::GenerateImpulse() { GenerateImpulse(defaultVelocity); }

// With the default velocity, a force of 2 sends (0, -2, 0); a negative force reverses the push.
void ImpulseSource::GenerateImpulse(float force) { GenerateImpulse(defaultVelocity * force); }

void ImpulseSource::GenerateImpulse(glm::vec3 velocity) {
  const int shape = static_cast<int>(definition.shape);
  // Written as a negation so that a NaN duration is refused too.
  if (!(definition.duration > 0.f) || shape < 0 || shape > static_cast<int>(ImpulseShape::Rumble) ||
      !std::isfinite(definition.amplitude) || !std::isfinite(definition.frequency)) {
    Log::Warning(fmt::format("{}: impulse definition (shape {}, duration {}) sends no jolt", ToString(), shape,
                             definition.duration));
    return;
  }
  // One NaN here would spoil the sum every listener reads until the jolt expired.
  if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !std::isfinite(velocity.z)) {
    Log::Warning(fmt::format("{}: impulse velocity is not a number; no jolt sent", ToString()));
    return;
  }
  ImpulseManager::Current().Add(definition, velocity, Runtime::Current().GetTime().time_);
}

}  // namespace engine
