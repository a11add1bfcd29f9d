// Haptics: the cohort's kinds for each moment, the player's switch, no game manager,
// the game's pick-up and failure calls, and the two pulse timers.
#include <gtest/gtest.h>

#include <vector>

#include "src/core/GameCoreFixture.h"
#include "engine/platform/Haptics.h"
#include "feedback/LongVibration.h"
#include "feedback/PowerUpVibration.h"
#include "feedback/VibrationController.h"

namespace {

using engine::HapticKind;
using Vantor::Casual::SDK::LongVibration;
using Vantor::Casual::SDK::PowerUpVibration;
using Vantor::Casual::SDK::VibrationConfig;
using Vantor::Casual::SDK::VibrationController;

// Gives the recorded pulses in the order they were played. The record grows until ClearPulses, so
// tests clear it before a new count.
std::vector<HapticKind> Kinds(engine::Runtime& rt) {
  std::vector<HapticKind> kinds;
  for (const auto& p : rt.GetHaptics().Pulses()) kinds.push_back(p.kind);
  return kinds;
}

class VibrationControllerTest : public palvo_test::GameCoreTest {
 protected:
  /// A started game manager in play, with the haptics controller beside it.
  GameManager& Playing() {
    vc = t->rt.CreateGameObject("VibrationController")->AddComponent<VibrationController>();
    GameManager& gm = StartManager();
    gm.StartGame();
    // Drops any pulse from start-up, so that a test sees only its own.
    t->rt.GetHaptics().ClearPulses();
    return gm;
  }
  // Null until Playing() or the test itself creates the controller.
  VibrationController* vc = nullptr;
};

TEST_F(VibrationControllerTest, EachMomentPlaysItsConfiguredKindUnlessTheSwitchIsOff) {
  GameManager& gm = Playing();
  ASSERT_EQ(VibrationController::Instance(), vc);
  vc->VibrateCollect();
  vc->VibrateFailure();
  vc->VibrateSkinSelector();
  EXPECT_EQ(Kinds(t->rt), (std::vector{HapticKind::MediumImpact, HapticKind::HeavyImpact, HapticKind::Selection}))
      << "the defaults a cohort starts from";

  // Initialize swaps the whole configuration at run time; the one field changed here is enough to
  // see the new kind in place of MediumImpact.
  VibrationConfig custom;
  custom.CoinsCollectVibration = HapticKind::Success;
  vc->Initialize(custom);
  t->rt.GetHaptics().ClearPulses();
  vc->VibrateCollect();
  EXPECT_EQ(Kinds(t->rt), std::vector{HapticKind::Success});

  gm.SwitchVibration();
  ASSERT_TRUE(gm.VibrationMuted);
  t->rt.GetHaptics().ClearPulses();
  vc->VibrateCollect();
  vc->VibrateFailure();
  vc->VibrateSkinSelector();
  EXPECT_TRUE(Kinds(t->rt).empty());
}

// Both the named moments and the direct Vibrate call must stay quiet and not fail when there is no
// manager to ask for the switch.
TEST_F(VibrationControllerTest, WithoutAGameManagerNothingPlays) {
  vc = t->rt.CreateGameObject("VibrationController")->AddComponent<VibrationController>();
  t->Frames(1);
  vc->VibrateCollect();
  vc->Vibrate(HapticKind::HeavyImpact);
  EXPECT_TRUE(Kinds(t->rt).empty());
}

TEST_F(VibrationControllerTest, CoinAndKeyPickUpsAndAFailedLevelBuzz) {
  GameManager& gm = Playing();
  gm.IncreaseCoins(false);
  for (int i = 0; i < 4; ++i) gm.IncreaseKeys();  // the fourth is past the cap of 3 and still felt
  // One coin and four keys make five pulses, all of the collect kind.
  EXPECT_EQ(Kinds(t->rt), std::vector<HapticKind>(5, HapticKind::MediumImpact));
  t->rt.GetHaptics().ClearPulses();
  gm.LevelCompleted(true, false);
  EXPECT_EQ(Kinds(t->rt), std::vector{HapticKind::HeavyImpact});
  t->rt.GetHaptics().ClearPulses();
  gm.IncreaseCoins(false);  // the level is over: nothing collected, nothing felt
  EXPECT_TRUE(Kinds(t->rt).empty());
}

TEST_F(VibrationControllerTest, LongVibrationPulsesOnItsIntervalAndStopsAfterItsLength) {
  Playing();
  LongVibration train(1.f, 0.25f, HapticKind::LightImpact);
  train.Activate();
  std::vector<int> pulsedAt;
  int inactiveAt = 0;
  for (int update = 1; update <= 12 && !inactiveAt; ++update) {
    // Steps of 0.125 s are exact in binary, so the timer hits 0.25 s exactly and the comparison at
    // equality is really tested.
    t->rt.Tick(0.125);
    const size_t before = t->rt.GetHaptics().Pulses().size();
    train.OnUpdate_Vibrate();
    if (t->rt.GetHaptics().Pulses().size() > before) pulsedAt.push_back(update);
    if (!train.IsActive()) inactiveAt = update;
  }
  // Pulses lie three updates, or 0.375 s, apart: two steps only equal the interval and the third
  // goes past it. A third pulse would fall on update 10, but the train ends there first, so just
  // two are felt.
  EXPECT_EQ(pulsedAt, (std::vector{4, 7})) << "an interval timer equal to 0.25 s does not yet pulse";
  EXPECT_EQ(inactiveAt, 10);
}

// The interval shrinks as the power grows: 0.08 s at 50 and below zero at 150. A timer is past a
// negative interval at once, so each of the five updates gives a pulse.
TEST_F(VibrationControllerTest, PowerUpIntervalFollowsThePowerAndPastTheTopPulsesEveryUpdate) {
  Playing();
  PowerUpVibration power;
  power.Activate();
  power.OnUpdate_SetupPower(50.f);
  EXPECT_NEAR(power.CurrentInterval(), 0.08f, 1e-6f);
  // Removes whatever the first object played, so the counts below belong to the second one alone.
  t->rt.GetHaptics().ClearPulses();
  PowerUpVibration over;
  over.Activate();
  for (int i = 0; i < 5; ++i) {
    t->rt.Tick(1.0 / 60.0);
    over.OnUpdate_SetupPower(150.f);
  }
  EXPECT_LT(over.CurrentInterval(), 0.f);
  EXPECT_EQ(Kinds(t->rt), std::vector<HapticKind>(5, HapticKind::LightImpact));
  over.Reset();
  over.OnUpdate_SetupPower(150.f);
  // The record was not cleared after the loop, so 5 means that the update after Reset added
  // nothing, even at a power that had pulsed every time.
  EXPECT_EQ(t->rt.GetHaptics().Pulses().size(), 5u) << "a reset timer is quiet";
}

}  // namespace
