// The camera shake: the blend over a shake's life and the return to rest, shakes adding
// up, a shake of its own object, the hold shake, a shake of no duration, and acting after
// the camera brain.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "core/GameManager.h"
#include "feedback/ShakeCameraController.h"
#include "support/PlayScene.h"

namespace {

using palvo_test::PlayScene;
using namespace Vantor::Casual::SDK;

// Puts the controller on a rig and lets it shake a child, the view. The view's local position
// starts at zero, so whatever the tests read there comes from the shake itself.
class ShakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig = s.rt().CreateGameObject("CameraBrain");
    view = s.rt().CreateGameObject("View");
    view->transform().SetParent(&rig->transform(), false);
    shake = rig->AddComponent<ShakeCameraController>();
    shake->_transformForCommonShake = &view->transform();
    s.Frames(1);
  }
  // AddShakeEvent takes a raw pointer, so the caller holds on to the returned preset for as long
  // as its shake runs.
  std::unique_ptr<ShakePreset> Preset(float duration, ShakePreset::Target target = ShakePreset::Target::Position,
                                      float amplitude = 1.f) {
    auto p = std::make_unique<ShakePreset>();
    p->SetTypeInfo(&engine::TypeOf<ShakePreset>());
    p->Init(amplitude, 3.f, duration, ShakePreset::DefaultBlend(), target);
    return p;
  }
  static bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

  PlayScene s;
  engine::GameObject* rig = nullptr;
  engine::GameObject* view = nullptr;
  ShakeCameraController* shake = nullptr;
};

TEST_F(ShakeTest, AShakeRisesFadesAndLeavesTheTransformAtRest) {
  auto preset = Preset(1.f);
  shake->AddShakeEvent(preset.get());
  float largest = 0.f;
  bool moved = false;
  // 59 frames of 1/60 s make about 0.983 s, just short of the 1 s duration, so the event must
  // still be listed after every one of them.
  for (int frame = 0; frame < 59; ++frame) {
    s.Frames(1);
    const glm::vec3 p = view->transform().localPosition();
    for (int axis = 0; axis < 3; ++axis) largest = std::max(largest, std::abs(p[axis]));
    // Without this flag a shake that did nothing would pass the upper bound below.
    moved |= glm::length(p) > 1e-3f;
    ASSERT_EQ(shake->Events().size(), 1u) << "alive until its time runs out";
  }
  EXPECT_TRUE(moved);
  EXPECT_LE(largest, 0.5f) << "noise in -0.5..0.5 times an amplitude of 1";
  // Frames of 1/60 s land the end exactly on frame 60: the curve gives 0 there.
  s.Frames(2);
  EXPECT_TRUE(shake->Events().empty());
  EXPECT_NEAR(glm::length(view->transform().localPosition()), 0.f, 1e-3f);
}

// With a duration of 0 the age as a share of the life is a division by zero, and one NaN written
// to a transform would spread to whatever is placed from it. Both ways of adding a shake are
// tried, from a preset and from loose values.
TEST_F(ShakeTest, AShakeOfNoDurationLeavesAFinitePose) {
  auto preset = Preset(0.f);
  shake->AddShakeEvent(preset.get());
  shake->AddShakeEvent(0.f, 2.f, 0.f, ShakePreset::DefaultBlend(), ShakePreset::Target::Rotation);
  s.Frames(1);
  EXPECT_TRUE(Finite(view->transform().localPosition()));
  EXPECT_TRUE(Finite(view->transform().localEulerAngles()));
  EXPECT_EQ(view->transform().localPosition(), glm::vec3(0.f)) << "over at once: the curve's end";
  EXPECT_TRUE(shake->Events().empty());
  // Also in a paused frame (no time passes), where the age would be 0 / 0.
  ShakeEvent paused(preset.get());
  paused.Update(0.f);
  EXPECT_TRUE(std::isfinite(paused.GetAgePercent()));
  EXPECT_TRUE(Finite(paused.Noise));
  paused.ShakeTransform(&view->transform());
  EXPECT_TRUE(Finite(view->transform().localPosition()));
}

TEST_F(ShakeTest, ShakesAddUpAndAShakeOfItsOwnObjectLeavesTheCommonOneAlone) {
  auto position = Preset(2.f, ShakePreset::Target::Position, 1.f);
  auto rotation = Preset(2.f, ShakePreset::Target::Rotation, 10.f);
  engine::GameObject* crate = s.rt().CreateGameObject("Crate");
  // The crate is moved off zero on purpose: it is expected at the origin later, because the summed
  // noise is written over the local pose and not added to it. An object with only rotation shakes
  // gets a position sum of zero.
  crate->transform().SetLocalPosition({3, 0, 0});
  shake->AddShakeEvent(position.get());
  shake->AddShakeEvent(position.get());
  shake->AddShakeEvent(rotation.get(), &crate->transform());
  // 0.4 s is well inside the 2 s life, so all three events are still there to be compared.
  s.Seconds(0.4);
  const auto& events = shake->Events();
  ASSERT_EQ(events.size(), 3u);
  // Exact equality works because the pose is the plain sum of the two noises, with no smoothing
  // and no rest offset.
  EXPECT_EQ(view->transform().localPosition(), events[0].Noise + events[1].Noise);
  EXPECT_EQ(view->transform().localEulerAngles(), glm::vec3(0.f)) << "no rotation shake on it";
  EXPECT_EQ(crate->transform().localPosition(), glm::vec3(0.f)) << "a rotation shake holds its object in place";
  EXPECT_GT(glm::length(crate->transform().localEulerAngles() - glm::vec3(0.f)), 1e-3f);
  // Once the target is gone its shake joins the common one.
  engine::Destroy(crate);
  // The crate goes at the end of the first frame, so the second is the first one in which the
  // rotation shake finds its target missing and turns the view.
  s.Frames(2);
  EXPECT_GT(glm::length(view->transform().localEulerAngles()), 1e-4f);
}

TEST_F(ShakeTest, TheHoldShakeRunsAloneAndItsEndLeavesTheTransformAtRest) {
  auto hold = Preset(1.f);
  rig->SetActive(false);
  shake->EnabledShakeWhenHold = true;
  shake->_longShakePreset = hold.get();
  engine::Destroy(shake);  // a fresh one that builds its hold shake when it wakes
  s.Frames(1);
  // The rig is inactive here, so the new component does not wake until SetActive(true). The hold
  // fields must be set before that, since the hold shake is built on waking.
  shake = rig->AddComponent<ShakeCameraController>();
  shake->EnabledShakeWhenHold = true;
  shake->_longShakePreset = hold.get();
  shake->_transformForCommonShake = &view->transform();
  rig->SetActive(true);
  s.Frames(1);
  auto queued = Preset(0.5f);
  shake->AddShakeEvent(queued.get());
  shake->ActivateLongShake();
  // A full second is twice the queued shake's 0.5 s, so it would be long over if it aged during
  // the hold.
  s.Seconds(1);
  ASSERT_EQ(shake->Events().size(), 1u);
  EXPECT_FLOAT_EQ(shake->Events()[0].TimeRemaining(), 0.5f) << "queued shakes wait unaged";
  EXPECT_GT(glm::length(view->transform().localPosition()), 1e-4f);
  shake->DeactivateLongShake();
  // No frame runs after the deactivation: the call itself must put the transform back, and the
  // queued shake has had no chance to move it yet.
  EXPECT_EQ(view->transform().localPosition(), glm::vec3(0.f));
  EXPECT_EQ(view->transform().localEulerAngles(), glm::vec3(0.f));
}

TEST_F(ShakeTest, TheShakeActsAfterTheCameraBrainWhateverTheOrderTheyWoke) {
  // A brain that wakes after the shake and places the shaken object itself: the shake
  // still has the last word on its pose in every frame.
  auto preset = Preset(5.f);
  engine::GameObject* cam = s.rt().CreateGameObject("Vcam");
  cam->transform().SetPosition({0, 10, -10});
  cam->AddComponent<engine::VirtualCamera>();
  auto* brain = view->AddComponent<engine::CameraBrain>();
  shake->AddShakeEvent(preset.get());
  s.Frames(30);
  // Makes sure that the brain really drives a camera; an idle brain would leave the shake
  // unopposed and the next check would prove nothing.
  ASSERT_TRUE(brain->ActiveVirtualCamera());
  // The virtual camera stands at (0, 10, -10), while the noise stays within half a unit of zero,
  // so a brain that wrote last would show at once.
  EXPECT_EQ(view->transform().localPosition(), shake->Events()[0].Noise);
}

TEST_F(ShakeTest, TheSwitchesGateTheGameShakes) {
  auto fail = Preset(0.5f);
  shake->_failShakePreset = fail.get();
  shake->FailureShake();
  EXPECT_TRUE(shake->Events().empty()) << "the fail shake is off";
  shake->_failShakeActive = true;
  shake->FailureShake();
  // A null preset is ignored; the single event counted below is the one from FailureShake.
  shake->AddShakeEvent(nullptr);
  EXPECT_EQ(shake->Events().size(), 1u);
}

TEST_F(ShakeTest, ALostLevelShakesTheCamera) {
  auto fail = Preset(0.5f);
  shake->_failShakePreset = fail.get();
  shake->_failShakeActive = true;
  GameManager& gm = s.Hub();
  gm.GameOver = false;
  gm.LevelCompleted(true, false);
  EXPECT_EQ(shake->Events().size(), 1u);
  // Cleared again so that the second call starts from the same state as the first, leaving the
  // lost flag as the difference. No frame passes between the two, so the first shake cannot run
  // out and the count stays at 1.
  gm.GameOver = false;
  gm.LevelCompleted(false, false);
  EXPECT_EQ(shake->Events().size(), 1u) << "a won level does not";
}

}  // namespace
