/*
 * Start connects the controller to the camera's noise stage and selects the default presets. After
 * that jolts go straight to the impulse source, while noise takes two steps: ChangePresetNoise or
 * SetDefaultPresetNoise selects, and EnabledNoise writes the selection to the stage. Calls that
 * lack their target do nothing.
 */
#include "feedback/VirtualCameraShakeController.h"

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"

namespace Vantor::Casual::SDK {

using engine::Log;

void VirtualCameraShakeController::Describe(engine::TypeBuilder<VirtualCameraShakeController>& t) {
  using V = VirtualCameraShakeController;
  t.Base<Vantor::AppSDK::Core::GenericMBSingletone<VirtualCameraShakeController>>();
  t.Field("VirtualCamera", &V::VirtualCamera);
  t.Field("ImpulseSource", &V::ImpulseSource);
  t.Field("ImpulseListener", &V::ImpulseListener);
  t.Field("DefaultNoisePreset", &V::DefaultNoisePreset);
  t.Field("DefaultImpulsePreset", &V::DefaultImpulsePreset);
  // The cast picks the overload without arguments; the one with a force is registered under its
  // own name.
  t.Method("GenerateImpulse", static_cast<void (V::*)()>(&V::GenerateImpulse));
  t.Method("GenerateImpulseWithForce", &V::GenerateImpulseWithForce);
  t.Method("EnabledNoise", &V::EnabledNoise);
  t.Method("DisabledNoise", &V::DisabledNoise);
  t.Method("SetDefaultPresetNoise", &V::SetDefaultPresetNoise);
  t.Method("ChangeNoiseAmplitude", &V::ChangeNoiseAmplitude);
}

void VirtualCameraShakeController::Start() {
  if (engine::VirtualCamera* camera = VirtualCamera.Get()) {
    engine::GameObject& go = camera->gameObject();
    engine::CameraNoise* noise = go.GetComponent<engine::CameraNoise>();
    // An existing noise stage is reused so the camera does not get a second one. Without a camera
    // _noise stays empty, and the noise calls below have no effect.
    _noise = noise ? noise : go.AddComponent<engine::CameraNoise>();
  } else {
    Log::Error(gameObject().ToString() + ": VirtualCameraShakeController has no VirtualCamera; noise is off");
  }
  if (!ImpulseSource)
    Log::Error(gameObject().ToString() + ": VirtualCameraShakeController has no ImpulseSource; jolts are off");
  if (DefaultImpulsePreset)
    ChangePresetImpulse(DefaultImpulsePreset.Get());
  else
    Log::Warning(gameObject().ToString() +
                 ": VirtualCameraShakeController has no DefaultImpulsePreset; the impulse source keeps its own");
  // This replaces any noise preset selected before Start ran.
  _currentNoisePreset = DefaultNoisePreset;
}

void VirtualCameraShakeController::ChangePresetImpulse(VantorCameraImpulsePreset* impulsePreset) {
  if (!impulsePreset) return;  // a cleared preset keeps the jolt in force
  _currentImpulsePreset = impulsePreset;
  // The preset is remembered above even when there is no source to receive its definition.
  if (engine::ImpulseSource* source = ImpulseSource.Get()) source->definition = impulsePreset->ImpulseDefinition;
}

void VirtualCameraShakeController::GenerateImpulse() {
  if (engine::ImpulseSource* source = ImpulseSource.Get()) source->GenerateImpulse();
}

void VirtualCameraShakeController::GenerateImpulse(float force) {
  if (engine::ImpulseSource* source = ImpulseSource.Get()) source->GenerateImpulse(force);
}

void VirtualCameraShakeController::ChangePresetNoise(VantorCameraNoisePreset* noisePreset) {
  // Noise already playing keeps its profile and gains until the next EnabledNoise. Selecting null
  // does not silence it; it only makes EnabledNoise return early.
  _currentNoisePreset = noisePreset;
}

void VirtualCameraShakeController::EnabledNoise() {
  VantorCameraNoisePreset* preset = _currentNoisePreset.Get();
  engine::CameraNoise* noise = _noise.Get();
  if (!preset || !noise) return;
  noise->profile = preset->Settings;
  // Both gains come from the preset again, which undoes an earlier ChangeNoiseAmplitude.
  noise->amplitudeGain = preset->AmplitudeGain;
  noise->frequencyGain = preset->FrequencyGain;
}

void VirtualCameraShakeController::DisabledNoise() {
  // Only the profile is cleared; the gains stay on the stage until EnabledNoise rewrites them.
  if (engine::CameraNoise* noise = _noise.Get()) noise->profile = nullptr;
}

void VirtualCameraShakeController::SetDefaultPresetNoise() { _currentNoisePreset = DefaultNoisePreset; }

void VirtualCameraShakeController::ChangeNoiseAmplitude(float amplitude) {
  // This changes the stage and not the preset, so call it after EnabledNoise for the value to
  // last.
  if (engine::CameraNoise* noise = _noise.Get()) noise->amplitudeGain = amplitude;
}

}  // namespace Vantor::Casual::SDK
