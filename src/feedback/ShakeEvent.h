#pragma once
// One running shake: smooth noise scaled by the preset's amplitude and by its blend curve
// at the shake's age. A hold shake (IsLong) never ages: its age is a fresh random value
// in 0.01..0.3 every time it is asked.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "feedback/ShakePreset.h"

namespace Vantor::Casual::SDK {

class ShakeEvent {
 public:
  /// An empty or destroyed preset leaves the event blank (no preset, every number 0).
  explicit ShakeEvent(ShakePreset* preset);

  glm::vec3 Noise{0.f};
  bool IsLong = false;
  engine::Ref<engine::Transform> ShakedTransform;

  ShakePreset::Target Target() const;
  /// Ages by the frame's delta time and works out Noise.
  void Update();
  void Update(float dt);
  void ShakeTransform(engine::Transform* t) const;
  void ShakeInnerTransform() const { ShakeTransform(ShakedTransform.Get()); }
  bool IsAlive() const { return _timeRemaining > 0.f; }
  /// 0 at birth, 1 at the end, above 1 after it; a shake with no duration is at its
  /// end from the start (1), never 0 / 0.
  float GetAgePercent() const;
  float TimeRemaining() const { return _timeRemaining; }

 private:
  float _duration = 0.f;
  float _timeRemaining = 0.f;
  engine::Ref<ShakePreset> _shakePreset;
  glm::vec3 _noiseOffset{0.f};
};

}  // namespace Vantor::Casual::SDK
