/*
 * Update spends the remaining time, moves the point at which the noise is sampled and stores the
 * scaled result in Noise; ShakeTransform only writes that stored value out, so Update has to run
 * first in a frame. The duration is taken at construction, while the other settings are read from
 * the preset on each update.
 */
#include "feedback/ShakeEvent.h"

#include "engine/loop/Time.h"
#include "engine/platform/Random.h"

namespace Vantor::Casual::SDK {

ShakeEvent::ShakeEvent(ShakePreset* preset) : _shakePreset(preset) {
  if (!preset) return;
  _duration = _timeRemaining = preset->duration;
  engine::Random& random = engine::Random::Current();
  // A random start on each axis keeps shakes of the same preset from moving alike.
  _noiseOffset = {random.Range(0.f, 32.f), random.Range(0.f, 32.f), random.Range(0.f, 32.f)};
}

ShakePreset::Target ShakeEvent::Target() const {
  const ShakePreset* p = _shakePreset.Get();
  return p ? p->target : ShakePreset::Target::Position;
}

float ShakeEvent::GetAgePercent() const {
  if (IsLong) return engine::Random::Current().Range(0.01f, 0.3f);
  // The negated test also catches NaN. With a duration of 2 and 0.5 left, the age is 0.75.
  if (!(_duration > 0.f)) return 1.f;
  return 1.f - _timeRemaining / _duration;
}

void ShakeEvent::Update() { Update(engine::Time::deltaTime()); }

void ShakeEvent::Update(float dt) {
  _timeRemaining -= dt;
  const ShakePreset* p = _shakePreset.Get();
  if (!p) {
    Noise = glm::vec3(0.f);
    return;
  }
  _noiseOffset += glm::vec3(dt * p->frequency);
  Noise = glm::vec3(engine::PerlinNoise(_noiseOffset.x, 0.f), engine::PerlinNoise(_noiseOffset.y, 1.f),
                    engine::PerlinNoise(_noiseOffset.z, 2.f)) -
          glm::vec3(0.5f);
  Noise *= p->amplitude;
  Noise *= p->blendOverLifetime.Evaluate(GetAgePercent());
}

void ShakeEvent::ShakeTransform(engine::Transform* t) const {
  if (!t) return;
  if (Target() == ShakePreset::Target::Rotation) {
    // Both channels are overwritten, so any local pose the transform had is lost.
    t->SetLocalPosition(glm::vec3(0.f));
    t->SetLocalEulerAngles(Noise);
  } else {
    t->SetLocalPosition(Noise);
    t->SetLocalEulerAngles(glm::vec3(0.f));
  }
}

}  // namespace Vantor::Casual::SDK
