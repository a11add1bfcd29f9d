/*
 * Shakes a camera pose with profile noise, read from a starting point that Awake draws per axis.
 */
#include "engine/vcam/CameraNoise.h"

#include "engine/object/Math.h"
#include "engine/platform/Random.h"

namespace engine {

void CameraNoise::Describe(TypeBuilder<CameraNoise>& t) {
  t.Base<Behaviour>();
  t.Field("profile", &CameraNoise::profile);
  t.Field("amplitudeGain", &CameraNoise::amplitudeGain);
  t.Field("frequencyGain", &CameraNoise::frequencyGain);
}

void CameraNoise::Awake() {
  Random& r = Random::Current();
  seed_ = {r.Range(0.f, 256.f), r.Range(0.f, 256.f), r.Range(0.f, 256.f)};
}

void CameraNoise::Apply(CameraPose& pose, double dt) {
  // Time advances before the early return, so a silenced shake resumes further along, not where it
  // stopped.
  time_ += dt * static_cast<double>(frequencyGain);
  const NoiseProfile* p = profile.Get();
  if (!p || amplitudeGain == 0.f) return;
  const glm::vec3 offset = NoiseProfile::Sample(p->position, time_, seed_, 0) * amplitudeGain;
  const glm::vec3 angles = NoiseProfile::Sample(p->rotation, time_, seed_, 1) * amplitudeGain;
  // Must precede the rotation change: the offset follows the axes of the unshaken camera.
  pose.position += pose.rotation * offset;
  pose.rotation = glm::normalize(pose.rotation * EulerDegrees(angles));
}

}  // namespace engine
