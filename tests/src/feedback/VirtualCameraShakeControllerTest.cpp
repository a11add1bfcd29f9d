// The virtual-camera shake: one noise stage after start, noise presets applied only on
// enable, jolts through the impulse source, and a scene missing its camera or its
// default impulse preset still starts.
#include <gtest/gtest.h>

#include <memory>

#include "GameTypes.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/vcam/ImpulseManager.h"
#include "feedback/VirtualCameraShakeController.h"
#include "support/TestRuntime.h"

namespace {

using engine::CameraNoise;
using Vantor::Casual::SDK::VantorCameraImpulsePreset;
using Vantor::Casual::SDK::VantorCameraNoisePreset;
using Vantor::Casual::SDK::VirtualCameraShakeController;

// Builds an asset in memory instead of loading it and attaches the type descriptor by hand. The
// caller owns the result; the controller is only handed raw pointers, so the fixture has to keep
// the asset while it is in use.
template <class T>
std::unique_ptr<T> Asset() {
  auto a = std::make_unique<T>();
  a->SetTypeInfo(&engine::TypeOf<T>());
  return a;
}

// The runtime t is declared first, so it exists before the constructor body registers the game
// types and creates the presets. camera and source stay null until Started has run.
class VirtualCameraShakeTest : public ::testing::Test {
 protected:
  VirtualCameraShakeTest() {
    palvo::RegisterGameTypes();
    profile = Asset<engine::NoiseProfile>();
    profile->position = {{{0.5f, 0.5f, 0.f}, {1.f, 1.f, 1.f}}};
    noisePreset = Asset<VantorCameraNoisePreset>();
    noisePreset->Settings = profile.get();
    // The gains 3 and 7 differ from each other and from the 2 and 9 the tests set by hand, so a
    // check shows which source a gain came from.
    noisePreset->AmplitudeGain = 3.f;
    noisePreset->FrequencyGain = 7.f;
    impulsePreset = Asset<VantorCameraImpulsePreset>();
    impulsePreset->ImpulseDefinition.amplitude = 2.f;
    impulsePreset->ImpulseDefinition.duration = 0.5f;
  }
  /// A camera (with a noise stage already or not), a source and the controller; started.
  VirtualCameraShakeController& Started(bool cameraHasNoise, bool withCamera = true, bool withImpulsePreset = true) {
    engine::GameObject* camObj = t.rt.CreateGameObject("PlayerCamera");
    camera = camObj->AddComponent<engine::VirtualCamera>();
    camObj->AddComponent<engine::ImpulseListener>();
    if (cameraHasNoise) camObj->AddComponent<CameraNoise>();
    source = t.rt.CreateGameObject("ImpulseSource")->AddComponent<engine::ImpulseSource>();
    auto* c = t.rt.CreateGameObject("VirtualCameraShake")->AddComponent<VirtualCameraShakeController>();
    // Without a camera only the controller's reference stays empty; the camera object still exists
    // and the fixture still points to it.
    if (withCamera) c->VirtualCamera = camera;
    c->ImpulseSource = source;
    c->DefaultNoisePreset = noisePreset.get();
    if (withImpulsePreset) c->DefaultImpulsePreset = impulsePreset.get();
    // The controller starts within this frame, so its references must be set before it.
    t.Frames(1);
    return *c;
  }
  size_t NoiseStages() const { return camera->gameObject().GetComponents<CameraNoise>().size(); }
  // Counts the impulses still active at the runtime's current time, so the number falls as time
  // passes.
  size_t Jolts() { return engine::ImpulseManager::Current().ActiveCount(engine::Runtime::Current().GetTime().time_); }

  palvo_test::TestRuntime t{{{}, {}, 99}};
  std::unique_ptr<engine::NoiseProfile> profile;
  std::unique_ptr<VantorCameraNoisePreset> noisePreset;
  std::unique_ptr<VantorCameraImpulsePreset> impulsePreset;
  engine::VirtualCamera* camera = nullptr;
  engine::ImpulseSource* source = nullptr;
};

TEST_F(VirtualCameraShakeTest, StartLeavesOneSilentNoiseStageAndPutsTheDefaultJoltOnTheSource) {
  // With a stage already on the camera the controller must reuse it, and without one it must add
  // it; both ways end at one.
  for (bool hadNoise : {false, true}) {
    VirtualCameraShakeController& c = Started(hadNoise);
    EXPECT_EQ(NoiseStages(), 1u) << "had one before: " << hadNoise;
    ASSERT_NE(c.Noise(), nullptr);
    EXPECT_FALSE(c.Noise()->profile) << "noise waits for EnabledNoise";
    EXPECT_EQ(c.CurrentNoisePreset(), noisePreset.get());
    EXPECT_EQ(c.CurrentImpulsePreset(), impulsePreset.get());
    EXPECT_FLOAT_EQ(source->definition.amplitude, 2.f);
    EXPECT_FLOAT_EQ(source->definition.duration, 0.5f);
    // Clears the controller and camera of this pass, and the frame lets the removal take effect
    // before the next pass builds its own.
    engine::Destroy(&c.gameObject());
    engine::Destroy(&camera->gameObject());
    t.Frames(1);
  }
}

TEST_F(VirtualCameraShakeTest, NoisePresetAppliesOnlyOnEnableAndComesBackAfterDisable) {
  VirtualCameraShakeController& c = Started(false);
  CameraNoise* noise = c.Noise();
  // This only chooses the current preset; the stage keeps an empty profile until EnabledNoise
  // applies the profile and both gains.
  c.ChangePresetNoise(noisePreset.get());
  c.ChangeNoiseAmplitude(2.f);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 2.f) << "the amplitude changes at once";
  EXPECT_FALSE(noise->profile);
  c.EnabledNoise();
  EXPECT_EQ(noise->profile.Get(), profile.get());
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 3.f) << "the preset's gain, not the 2 set before";
  EXPECT_FLOAT_EQ(noise->frequencyGain, 7.f);
  c.DisabledNoise();
  EXPECT_FALSE(noise->profile);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 3.f) << "the gains stay";
  c.ChangeNoiseAmplitude(9.f);
  c.EnabledNoise();
  EXPECT_EQ(noise->profile.Get(), profile.get());
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 3.f);

  // The profile is still set from the last enable, so DisabledNoise clears it first; otherwise the
  // check below would fail even though enabling does nothing.
  c.ChangePresetNoise(nullptr);
  c.DisabledNoise();
  c.EnabledNoise();
  EXPECT_FALSE(noise->profile) << "no current preset: enabling does nothing";
  c.SetDefaultPresetNoise();
  c.EnabledNoise();
  EXPECT_EQ(noise->profile.Get(), profile.get());
}

TEST_F(VirtualCameraShakeTest, EachCallSendsOneJolt) {
  VirtualCameraShakeController& c = Started(false);
  EXPECT_EQ(Jolts(), 0u);
  c.GenerateImpulse(0.1f);
  EXPECT_EQ(Jolts(), 1u);
  c.GenerateImpulse();
  EXPECT_EQ(Jolts(), 2u);
  // Both jolts were sent with no frame between them, so 0.6 s takes both past their end.
  t.Seconds(0.6);  // past the preset's 0.5 s
  EXPECT_EQ(Jolts(), 0u);
}

TEST_F(VirtualCameraShakeTest, AMissingCameraOrImpulsePresetIsReportedAndTheRestStillWorks) {
  // The source is still assigned, which is why GenerateImpulse works at the end without a preset.
  VirtualCameraShakeController& c = Started(false, /*withCamera=*/false, /*withImpulsePreset=*/false);
  EXPECT_TRUE(t.Logged(engine::LogLevel::Error, "has no VirtualCamera"));
  EXPECT_TRUE(t.Logged(engine::LogLevel::Warning, "has no DefaultImpulsePreset"));
  EXPECT_EQ(c.Noise(), nullptr);
  c.ChangePresetNoise(noisePreset.get());
  c.EnabledNoise();  // no stage to drive: skipped, no crash
  c.DisabledNoise();
  c.ChangeNoiseAmplitude(1.f);
  EXPECT_FLOAT_EQ(source->definition.duration, engine::ImpulseDefinition{}.duration) << "the source keeps its own";
  c.GenerateImpulse(0.1f);
  EXPECT_EQ(Jolts(), 1u);
}

}  // namespace
