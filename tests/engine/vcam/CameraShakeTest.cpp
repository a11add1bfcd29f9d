/*
 * Checks the two kinds of camera shake, running noise and one-off impulses, through the brain's
 * output, and then loads a whole camera rig from JSON. In the shake tests the camera stays at the
 * origin, so the brain's position is the shake itself and can be compared directly with amplitude
 * times gain. Noise is computed from a profile for as long as one is set. An impulse is sent by a
 * source, counted by the impulse manager until its duration is over, and applied to the camera by
 * a listener with a gain of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/CameraNoise.h"
#include "engine/vcam/ImpulseListener.h"
#include "engine/vcam/ImpulseManager.h"
#include "engine/vcam/ImpulseSource.h"
#include "engine/vcam/NoiseProfile.h"
#include "engine/vcam/VirtualCamera.h"
#include "engine/vcam/VcamTypes.h"
#include "support/TestRuntime.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// One live camera at the origin looking down +Z, and the brain rendering it.
class CameraShakeTest : public ::testing::Test {
 protected:
  // With a single camera no blend mixes into the measured offsets: the first live camera is a cut.
  void SetUp() override {
    GameObject* go = t.rt.CreateGameObject("VCam");
    cam = go->AddComponent<VirtualCamera>();
    brain = t.rt.CreateGameObject("Main Camera")->AddComponent<CameraBrain>();
  }
  // The caller has to keep the returned profile alive while a noise stage uses it, because the
  // stages are handed the bare pointer. The position layers carry 3/4 and 1/4 of the amplitude, so
  // together they can reach the given value but not pass it: 0.5 splits into 0.375 and 0.125.
  std::unique_ptr<NoiseProfile> Profile(glm::vec3 positionAmplitude, glm::vec3 rotationAmplitude) {
    auto p = std::make_unique<NoiseProfile>();
    // The profile is built by hand instead of loaded as an asset, so its type info is set by hand
    // as well.
    p->SetTypeInfo(&TypeOf<NoiseProfile>());
    // Two octaves per stage, as a handheld profile would have.
    p->position = {{positionAmplitude * 0.75f, {1.1f, 0.9f, 1.3f}}, {positionAmplitude * 0.25f, {4.f, 5.f, 3.f}}};
    p->rotation = {{rotationAmplitude, {0.7f, 0.8f, 0.6f}}};
    return p;
  }
  glm::vec3 Offset() const { return brain->transform().position(); }

  palvo_test::TestRuntime t{{{}, {}, 1234}};  // seeded: the noise stages draw where they read
  VirtualCamera* cam = nullptr;
  CameraBrain* brain = nullptr;
};

TEST_F(CameraShakeTest, NoiseStaysWithinItsAmplitudeTimesGainAndStopsAtGainZeroOrNoProfile) {
  auto profile = Profile({0.5f, 0.25f, 0.f}, {2.f, 0.f, 0.f});
  auto* noise = cam->gameObject().AddComponent<CameraNoise>();
  noise->profile = profile.get();
  struct Case {
    float gain;
    bool moves;
  };
  // The three cases share one noise stage, so the last one also shows that a shake already under
  // way stops at gain zero.
  for (const Case c : {Case{1.f, true}, Case{3.f, true}, Case{0.f, false}}) {
    SCOPED_TRACE(c.gain);
    noise->amplitudeGain = c.gain;
    noise->frequencyGain = 2.f;
    glm::vec3 peak(0.f);
    float peakPitch = 0.f;
    // 240 frames are 4 s, which gives the noise time to reach the lower bounds checked below.
    for (int i = 0; i < 240; ++i) {
      t.Frames(1);
      peak = glm::max(peak, glm::abs(Offset()));
      const glm::vec3 e = ToEulerDegrees(brain->transform().rotation());
      // An angle above 180 is a negative one wrapped round: 359 counts as -1, so a small tilt is
      // not taken for a huge one.
      peakPitch = std::max(peakPitch, std::fabs(e.x > 180.f ? e.x - 360.f : e.x));
      // The shake goes into the output only; the camera's own transform stays put.
      ASSERT_EQ(cam->transform().position(), glm::vec3(0.f));
    }
    // At gain 3 the bound on x is 0.5 * 3 = 1.5. The small extra allows for float rounding.
    EXPECT_LE(peak.x, 0.5f * c.gain + 1e-5f);
    EXPECT_LE(peak.y, 0.25f * c.gain + 1e-5f);
    EXPECT_LE(peakPitch, 2.f * c.gain + 1e-3f);
    EXPECT_FLOAT_EQ(peak.z, 0.f);
    if (c.moves) {
      EXPECT_GT(peak.x, 0.1f * c.gain);  // it does shake, by a good share of its range
      EXPECT_GT(peakPitch, 0.4f * c.gain);
    } else {
      // The position has to be exactly zero, while the pitch gets a margin because it is converted
      // from the rotation.
      EXPECT_EQ(peak, glm::vec3(0.f));
      EXPECT_LT(peakPitch, 1e-3f);
    }
  }
  // No profile stops the noise, whatever the gains.
  noise->amplitudeGain = 5.f;
  noise->profile = nullptr;
  t.Frames(1);
  EXPECT_EQ(Offset(), glm::vec3(0.f));
}

TEST_F(CameraShakeTest, TwoNoiseStagesOnOneProfileDoNotShakeAlike) {
  auto profile = Profile({1.f, 1.f, 1.f}, {0.f, 0.f, 0.f});
  auto* first = cam->gameObject().AddComponent<CameraNoise>();
  auto* second = t.rt.CreateGameObject("Other")->AddComponent<CameraNoise>();
  first->profile = second->profile = profile.get();
  CameraPose a, b;
  // Both stages read the same profile at the same time, so only their seeds can make the poses
  // differ. Apply() is called directly, since the second stage sits on an object without a camera.
  first->Apply(a, 0.3);
  second->Apply(b, 0.3);
  EXPECT_NE(first->Seed(), second->Seed());
  EXPECT_GT(glm::length(a.position - b.position), 1e-3f);
}

TEST_F(CameraShakeTest, EveryImpulseShapeStaysWithinItsForceAndIsGoneAfterItsDuration) {
  auto* source = t.rt.CreateGameObject("Shaker")->AddComponent<ImpulseSource>();
  auto* listener = cam->gameObject().AddComponent<ImpulseListener>();
  t.Frames(1);
  for (ImpulseShape shape : {ImpulseShape::Bump, ImpulseShape::Recoil, ImpulseShape::Explosion, ImpulseShape::Rumble}) {
    SCOPED_TRACE(static_cast<int>(shape));
    source->definition = {shape, 1.5f, 12.f, 0.25f};
    listener->gain = 2.f;
    source->GenerateImpulse(0.1f);  // along the default velocity, down
    float peak = 0.f;
    for (int i = 0; i < 15; ++i) {  // the quarter second of its life
      t.Frames(1);
      const glm::vec3 o = Offset();
      // The default velocity has no sideways part, so x and z stay at zero whatever the shape.
      EXPECT_NEAR(o.x, 0.f, 1e-6f);
      EXPECT_NEAR(o.z, 0.f, 1e-6f);
      peak = std::max(peak, std::fabs(o.y));
    }
    // Force 0.1, times the definition's 1.5, times the listener's 2, gives a largest offset of
    // 0.3. The next check wants at least 0.09, so a shape that barely moves the view fails.
    EXPECT_LE(peak, 0.1f * 1.5f * 2.f + 1e-5f);
    EXPECT_GT(peak, 0.1f * 1.5f * 2.f * 0.3f);
    // At an age of exactly 15 frames the jolt no longer counts as active and its offset is zero,
    // so nothing carries over into the next shape.
    EXPECT_EQ(ImpulseManager::Current().ActiveCount(t.rt.GetTime().time_), 0u);
    EXPECT_EQ(Offset(), glm::vec3(0.f));
  }
}

TEST_F(CameraShakeTest, ImpulsesAddUpFollowTheirVelocityAndRespectTheGain) {
  auto* source = t.rt.CreateGameObject("Shaker")->AddComponent<ImpulseSource>();
  auto* listener = cam->gameObject().AddComponent<ImpulseListener>();
  source->definition = {ImpulseShape::Bump, 1.f, 10.f, 0.5f};
  t.Frames(1);
  source->GenerateImpulse(glm::vec3(2, 0, 0));
  // Sent in the same frame as the first, so the two peak together. They push along different axes,
  // which lets the sum be read apart: 2 in x and -1 in y.
  source->GenerateImpulse();  // the definition's own strength, downwards
  t.Frames(15);  // a bump peaks at half its life
  EXPECT_NEAR(Offset().x, 2.f, 1e-3f);
  EXPECT_NEAR(Offset().y, -1.f, 1e-3f);

  // The jolts are at 16 of their 30 frames when this is checked, so the zero comes from the gain
  // alone.
  listener->gain = 0.f;
  t.Frames(1);
  EXPECT_EQ(Offset(), glm::vec3(0.f));

  // A paused game holds its jolts: they age on the scaled clock.
  listener->gain = 1.f;
  t.rt.GetTime().timeScale_ = 0;
  // 60 frames would be 1 s, twice the life of these jolts, if they aged on unscaled time.
  t.Frames(60);
  EXPECT_EQ(ImpulseManager::Current().ActiveCount(t.rt.GetTime().time_), 2u);
  t.rt.GetTime().timeScale_ = 1;
  // 15 + 1 + 15 = 31 frames of scaled time, one more than the 30 they last.
  t.Frames(15);
  EXPECT_EQ(Offset(), glm::vec3(0.f));
}

TEST_F(CameraShakeTest, ADefinitionThatCannotJoltIsRefusedWithAWarning) {
  auto* source = t.rt.CreateGameObject("Shaker")->AddComponent<ImpulseSource>();
  source->definition.duration = 0.f;
  source->GenerateImpulse(1.f);
  EXPECT_TRUE(t.Logged(LogLevel::Warning, "Shaker (ImpulseSource): impulse definition (shape 0, duration 0) sends no jolt"));
  // The duration is valid this time, so the shape alone is the reason for the refusal.
  source->definition = {static_cast<ImpulseShape>(9), 1.f, 10.f, 0.2f};
  source->GenerateImpulse();
  EXPECT_TRUE(t.Logged(LogLevel::Warning, "shape 9"));
  EXPECT_EQ(ImpulseManager::Current().ActiveCount(t.rt.GetTime().time_), 0u);
}

TEST(VcamDataTest, ARigLoadsFromATemplateWithANoiseProfileAsset) {
  // The JSON names its types as strings, so they have to be registered before the runtime loads
  // anything.
  RegisterVcamTypes();
  // The process id keeps test runs at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("palvo_vcam_" + std::to_string(::getpid()));
  fs::create_directories(dir / "templates");
  fs::create_directories(dir / "noise");
  // The stream is a temporary that closes at the end of the statement, so the file is fully
  // written before the runtime reads it.
  std::ofstream(dir / "noise/handheld.json") << R"({"type": "NoiseProfile", "fields": {
      "position": [{"amplitude": [0.1, 0.2, 0], "frequency": [1, 1, 1]}],
      "rotation": [{"amplitude": [1, 0, 0], "frequency": [0.5, 0.5, 0.5]}]}})";
  // "#player" refers to the object with that id in this template, and "@noise/handheld" to the
  // profile written above, without its extension.
  std::ofstream(dir / "templates/rig.json") << R"({"root": {"name": "Rig", "children": [
      {"id": "player", "name": "Player", "position": [3, 0, 0]},
      {"name": "Brain", "components": [{"type": "CameraBrain", "fields": {"defaultBlendTime": 1.5, "defaultBlendStyle": "Linear"}}]},
      {"name": "VCam", "components": [
        {"type": "VirtualCamera", "fields": {"priority": 15, "follow": "#player", "followOffset": [0, 4, -6], "fieldOfView": 45}},
        {"type": "CameraNoise", "fields": {"profile": "@noise/handheld", "amplitudeGain": 5, "frequencyGain": 10}},
        {"type": "ImpulseListener", "fields": {"gain": 0.5}},
        {"type": "ImpulseSource", "fields": {"definition": {"shape": "Explosion", "duration": 0.4}}}]}]}})";
  {
    // The inner scope ends the runtime before its asset directory is removed.
    palvo_test::TestRuntime t({dir, {}, 0});
    GameObject* tmpl = t.rt.Assets().LoadTemplate("templates/rig");
    ASSERT_TRUE(tmpl);
    EXPECT_TRUE(t.rt.Assets().Errors().empty());
    GameObject* rig = t.rt.Instantiate(*tmpl);
    auto* cam = rig->transform().Find("VCam")->gameObject().GetComponent<VirtualCamera>();
    auto* noise = cam->GetComponent<CameraNoise>();
    auto* brain = rig->transform().Find("Brain")->gameObject().GetComponent<CameraBrain>();
    ASSERT_TRUE(cam && noise && brain);
    EXPECT_EQ(cam->priority, 15);
    EXPECT_EQ(cam->Follow(), rig->transform().Find("Player"));  // remapped into the copy
    ASSERT_TRUE(noise->profile);
    EXPECT_EQ(noise->profile->position.size(), 1u);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 5.f);
    EXPECT_EQ(brain->defaultBlendStyle, CameraBlendStyle::Linear);
    EXPECT_EQ(cam->GetComponent<ImpulseSource>()->definition.shape, ImpulseShape::Explosion);
    t.Frames(2);
    // The live camera has to be the copy's, not the template's.
    EXPECT_EQ(brain->ActiveVirtualCamera(), cam);
    EXPECT_FLOAT_EQ(brain->OutputFieldOfView(), 45.f);
    // Within the noise's reach of the followed spot (gain 5 on 0.1 and 0.2).
    const glm::vec3 p = brain->transform().position();
    // Player (3, 0, 0) plus offset (0, 4, -6) puts the camera at (3, 4, -6). The noise may move it
    // by 5 * 0.1 = 0.5 in x and 5 * 0.2 = 1 in y.
    EXPECT_NEAR(p.x, 3.f, 0.5f + 1e-4f);
    EXPECT_NEAR(p.y, 4.f, 1.f + 1e-4f);
  }
  fs::remove_all(dir);
}

}  // namespace
