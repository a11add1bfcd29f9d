#pragma once
// The camera shake: moves a transform by smooth noise. Several shakes add up on the
// common transform (_transformForCommonShake, else this object); a shake may instead
// move a target object of its own. A hold shake runs between ActivateLongShake and
// DeactivateLongShake and, while it runs, the others wait unaged.
//
// It acts in the late update after the camera brain's (its execution order is later),
// so the brain's pose is written before the shake moves the common transform: in the
// main scene that is the rendering camera, a child of the object the brain places.
#include <memory>
#include <vector>

#include "core/GenericMBSingletone.h"
#include "engine/object/Ref.h"
#include "feedback/ShakeEvent.h"

namespace Vantor::Casual::SDK {

class ShakeCameraController : public Vantor::AppSDK::Core::GenericMBSingletone<ShakeCameraController> {
 public:
  static constexpr int kExecutionOrder = 100;  // after the camera brain (0)
  static void Describe(engine::TypeBuilder<ShakeCameraController>& t);

  bool EnabledShakeEvents = true;
  engine::Ref<ShakePreset> _failShakePreset;
  bool _failShakeActive = false;
  engine::Ref<ShakePreset> _incrementShakePreset;
  bool _incrementShakeActive = false;
  engine::Ref<ShakePreset> _targetObjectShakePreset;
  bool _targetObjectShakeActive = false;
  bool EnabledShakeWhenHold = false;
  engine::Ref<ShakePreset> _longShakePreset;
  engine::Ref<engine::Transform> _transformForCommonShake;

  void AddShakeEvent(ShakePreset* data);
  void AddShakeEvent(ShakePreset* data, engine::Transform* targetObjectTransform);
  void AddShakeEvent(float amplitude, float frequency, float duration, const engine::AnimationCurve& blendOverLifetime,
                     ShakePreset::Target target);
  void FailureShake();
  void IncrementShake();
  void TargetObjectShake(engine::Ref<engine::Transform> targetObjectTransform);
  void ActivateLongShake();
  void DeactivateLongShake();
  engine::Transform* GetTransformForCommonShake() const;

  const std::vector<ShakeEvent>& Events() const { return _shakeEvents; }
  bool LongShakeActive() const { return _longShakeActive; }

  void LateUpdate() override;

 protected:
  void OnAwake() override;

 private:
  bool _longShakeActive = false;
  std::vector<ShakeEvent> _shakeEvents;
  std::unique_ptr<ShakeEvent> _longShakeEvent;
  std::vector<std::unique_ptr<ShakePreset>> _runtimePresets;  // made by the five-argument AddShakeEvent
};

}  // namespace Vantor::Casual::SDK
