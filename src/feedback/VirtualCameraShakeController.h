#pragma once
// Camera jolts and continuous noise on the game's virtual camera, behind a few calls
// and two kinds of preset, so game code asks for "a jolt of 0.1" or "noise on" without
// touching the camera package. The impulse preset applies when chosen; the noise
// preset only on EnabledNoise.
#include "core/GenericMBSingletone.h"
#include "engine/object/Ref.h"
#include "engine/vcam/CameraNoise.h"
#include "engine/vcam/ImpulseListener.h"
#include "engine/vcam/ImpulseSource.h"
#include "engine/vcam/VirtualCamera.h"
#include "feedback/VantorCameraImpulsePreset.h"
#include "feedback/VantorCameraNoisePreset.h"

namespace Vantor::Casual::SDK {

class VirtualCameraShakeController
    : public Vantor::AppSDK::Core::GenericMBSingletone<VirtualCameraShakeController> {
 public:
  static void Describe(engine::TypeBuilder<VirtualCameraShakeController>& t);

  /// Finds or adds the camera's noise stage, applies the default impulse preset and
  /// picks the default noise preset (noise stays off). A missing camera or preset is
  /// logged and that half of the shake is skipped.
  void Start() override;

  void ChangePresetImpulse(VantorCameraImpulsePreset* impulsePreset);
  /// One jolt at the definition's own strength.
  void GenerateImpulse();
  /// One jolt scaled by `force`.
  void GenerateImpulse(float force);
  void GenerateImpulseWithForce(float force) { GenerateImpulse(force); }
  void ChangePresetNoise(VantorCameraNoisePreset* noisePreset);
  void EnabledNoise();
  void DisabledNoise();
  void SetDefaultPresetNoise();
  void ChangeNoiseAmplitude(float amplitude);

  engine::CameraNoise* Noise() const { return _noise.Get(); }
  VantorCameraNoisePreset* CurrentNoisePreset() const { return _currentNoisePreset.Get(); }
  VantorCameraImpulsePreset* CurrentImpulsePreset() const { return _currentImpulsePreset.Get(); }

  // Editor-set.
  engine::Ref<engine::VirtualCamera> VirtualCamera;
  engine::Ref<engine::ImpulseSource> ImpulseSource;
  engine::Ref<engine::ImpulseListener> ImpulseListener;  // in the scene; felt by the camera, not used here
  engine::Ref<VantorCameraNoisePreset> DefaultNoisePreset;
  engine::Ref<VantorCameraImpulsePreset> DefaultImpulsePreset;

 private:
  engine::Ref<engine::CameraNoise> _noise;
  engine::Ref<VantorCameraNoisePreset> _currentNoisePreset;
  engine::Ref<VantorCameraImpulsePreset> _currentImpulsePreset;
};

}  // namespace Vantor::Casual::SDK
