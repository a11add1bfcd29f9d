/*
 * Queues shake events and applies their noise to transforms once per late update. The trigger
 * methods only add events or set a flag; LateUpdate ages the events, moves the transforms and
 * removes the finished ones. Events without a target are summed onto one common transform, while
 * the hold shake has a separate event that takes over the whole update as long as it is active.
 */
#include "feedback/ShakeCameraController.h"

#include "engine/platform/Log.h"

namespace Vantor::Casual::SDK {

void ShakeCameraController::Describe(engine::TypeBuilder<ShakeCameraController>& t) {
  t.Base<Vantor::AppSDK::Core::GenericMBSingletone<ShakeCameraController>>();
  t.ExecutionOrder(kExecutionOrder);
  t.Field("EnabledShakeEvents", &ShakeCameraController::EnabledShakeEvents);
  t.Field("_failShakePreset", &ShakeCameraController::_failShakePreset);
  t.Field("_failShakeActive", &ShakeCameraController::_failShakeActive);
  t.Field("_incrementShakePreset", &ShakeCameraController::_incrementShakePreset);
  t.Field("_incrementShakeActive", &ShakeCameraController::_incrementShakeActive);
  t.Field("_targetObjectShakePreset", &ShakeCameraController::_targetObjectShakePreset);
  t.Field("_targetObjectShakeActive", &ShakeCameraController::_targetObjectShakeActive);
  t.Field("EnabledShakeWhenHold", &ShakeCameraController::EnabledShakeWhenHold);
  t.Field("_longShakePreset", &ShakeCameraController::_longShakePreset);
  t.Field("_transformForCommonShake", &ShakeCameraController::_transformForCommonShake);
  t.Method("FailureShake", &ShakeCameraController::FailureShake);
  t.Method("IncrementShake", &ShakeCameraController::IncrementShake);
  t.Method("TargetObjectShake", &ShakeCameraController::TargetObjectShake);
  t.Method("ActivateLongShake", &ShakeCameraController::ActivateLongShake);
  t.Method("DeactivateLongShake", &ShakeCameraController::DeactivateLongShake);
}

void ShakeCameraController::OnAwake() {
  // The hold event is built only here. Setting EnabledShakeWhenHold or the preset later lets
  // ActivateLongShake raise its flag, but LateUpdate still finds no event to run.
  if (EnabledShakeWhenHold) {
    if (ShakePreset* preset = _longShakePreset.Get()) {
      _longShakeEvent = std::make_unique<ShakeEvent>(preset);
      _longShakeEvent->IsLong = true;
    } else {
      engine::Log::Warning("ShakeCameraController on " + transform().HierarchyPath() +
                           ": EnabledShakeWhenHold without _longShakePreset; there is no hold shake");
    }
  }
}

void ShakeCameraController::AddShakeEvent(ShakePreset* data) {
  // Presets are optional editor references, so an empty one simply queues nothing.
  if (!data) return;
  _shakeEvents.emplace_back(data);
}

void ShakeCameraController::AddShakeEvent(ShakePreset* data, engine::Transform* targetObjectTransform) {
  if (!data) return;
  _shakeEvents.emplace_back(data);
  // back() is the event just added. A null target leaves it without a transform of its own, and
  // LateUpdate then counts it among the common shakes.
  _shakeEvents.back().ShakedTransform = targetObjectTransform;
}

void ShakeCameraController::AddShakeEvent(float amplitude, float frequency, float duration,
                                          const engine::AnimationCurve& blendOverLifetime, ShakePreset::Target target) {
  auto preset = std::make_unique<ShakePreset>();
  preset->SetTypeInfo(&engine::TypeOf<ShakePreset>());
  preset->Init(amplitude, frequency, duration, blendOverLifetime, target);
  AddShakeEvent(preset.get());
  // The controller keeps the preset because the queued event was built from its raw pointer.
  // Moving the unique_ptr does not move the preset itself, so that address still holds when this
  // vector grows.
  _runtimePresets.push_back(std::move(preset));
}

void ShakeCameraController::FailureShake() {
  if (_failShakeActive) AddShakeEvent(_failShakePreset.Get());
}

void ShakeCameraController::IncrementShake() {
  if (_incrementShakeActive) AddShakeEvent(_incrementShakePreset.Get());
}

void ShakeCameraController::TargetObjectShake(engine::Ref<engine::Transform> targetObjectTransform) {
  if (_targetObjectShakeActive) AddShakeEvent(_targetObjectShakePreset.Get(), targetObjectTransform.Get());
}

void ShakeCameraController::ActivateLongShake() {
  // Only the flag changes; the hold event is not restarted here.
  if (EnabledShakeWhenHold) _longShakeActive = true;
}

void ShakeCameraController::DeactivateLongShake() {
  if (!EnabledShakeWhenHold) return;
  _longShakeActive = false;
  engine::Transform* common = GetTransformForCommonShake();
  // LateUpdate writes nothing when no other shake is queued, so the last hold offset would stay on
  // the transform without this return to zero.
  common->SetLocalPosition(glm::vec3(0.f));
  common->SetLocalEulerAngles(glm::vec3(0.f));
}

engine::Transform* ShakeCameraController::GetTransformForCommonShake() const {
  if (engine::Transform* t = _transformForCommonShake.Get()) return t;
  return &transform();
}

void ShakeCameraController::LateUpdate() {
  // This branch comes before the EnabledShakeEvents test, so that switch does not stop the hold
  // shake. The early return skips Update for the queued events, which resume where they were.
  if (EnabledShakeWhenHold && _longShakeActive && _longShakeEvent) {
    _longShakeEvent->Update();
    _longShakeEvent->ShakeTransform(GetTransformForCommonShake());
    return;
  }
  if (!EnabledShakeEvents || _shakeEvents.empty()) return;
  glm::vec3 positionSum(0.f), rotationSum(0.f);
  // Walking from the back lets an event be erased in place: erasing index 1 of three shifts only
  // index 2, which was already handled. The test reads i before the decrement, so the unsigned
  // index stops at 0 without wrapping.
  for (size_t i = _shakeEvents.size(); i-- > 0;) {
    ShakeEvent& e = _shakeEvents[i];
    e.Update();
    // An event with its own transform moves that and stays out of both sums. Of the rest, Rotation
    // goes to the angles and any other target to the position.
    if (e.ShakedTransform) e.ShakeInnerTransform();
    else if (e.Target() == ShakePreset::Target::Rotation) rotationSum += e.Noise;
    else positionSum += e.Noise;
    // Checked after the noise is used, so an event still counts in the frame it ends. The
    // reference e must not be used past this erase.
    if (!e.IsAlive()) _shakeEvents.erase(_shakeEvents.begin() + static_cast<std::ptrdiff_t>(i));
  }
  engine::Transform* common = GetTransformForCommonShake();
  // The sums replace the local pose instead of adding to it, so offsets do not pile up over
  // frames, and the common transform must rest at local zero. Two position shakes with x noise 0.1
  // and 0.2 put it at x = 0.3.
  common->SetLocalPosition(positionSum);
  common->SetLocalEulerAngles(rotationSum);
}

}  // namespace Vantor::Casual::SDK
