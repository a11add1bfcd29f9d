#pragma once
// The noise stage of a virtual camera: a continuous shake from a noise profile,
// scaled by an amplitude gain and sped up by a frequency gain. It sits on the
// virtual camera's object; the camera adds it to its pose each frame. No profile
// means no noise (the gains are kept for when a profile comes back).
#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/vcam/CameraPose.h"
#include "engine/vcam/NoiseProfile.h"

namespace engine {

class CameraNoise final : public Behaviour {
 public:
  static void Describe(TypeBuilder<CameraNoise>& t);

  /// The pattern; none stops the noise. An asset, owned by the asset database (or the caller).
  Ref<NoiseProfile> profile;
  float amplitudeGain = 1.f;  // = 1; 0 silences the noise
  float frequencyGain = 1.f;  // = 1

  void Awake() override;

  /// Advances the noise by `dt` seconds and adds it to `pose` (in the camera's own axes).
  void Apply(CameraPose& pose, double dt);

  /// Where the noise is read per axis; drawn at wake from the run's random numbers.
  const glm::vec3& Seed() const { return seed_; }
  void SetSeed(const glm::vec3& seed) { seed_ = seed; }

 private:
  double time_ = 0.0;  // noise time: seconds times frequencyGain
  glm::vec3 seed_{0.f};
};

}  // namespace engine
