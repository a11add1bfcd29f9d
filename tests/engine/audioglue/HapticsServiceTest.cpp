/*
 * Plays haptic pulses through Haptics::Current() and reads them back from the record its runtime
 * keeps. The newest live runtime is the current one, so scope decides which record a pulse lands
 * in.
 */
#include <gtest/gtest.h>

#include "engine/object/Runtime.h"
#include "engine/platform/Haptics.h"
#include "support/TestRuntime.h"

namespace {

using namespace engine;

TEST(HapticsServiceTest, PulsesAreStampedWithTheRunsUnscaledClock) {
  palvo_test::TestRuntime t;
  EXPECT_EQ(&Haptics::Current(), &t.rt.GetHaptics());
  t.Frames(30);
  Haptics::Current().Play(HapticKind::LightImpact);
  t.rt.GetTime().timeScale_ = 0;  // a paused game still buzzes on real time
  t.Frames(15);
  Haptics::Current().Play(HapticKind::Failure);
  const auto& pulses = t.rt.GetHaptics().Pulses();
  ASSERT_EQ(pulses.size(), 2u);
  EXPECT_EQ(pulses[0].kind, HapticKind::LightImpact);
  // 30 frames at 60 Hz are 0.5 s; the 15 frames stepped at time scale 0 still count in full and
  // bring the next pulse to 0.75.
  EXPECT_NEAR(pulses[0].time, 0.5, 1e-9);
  EXPECT_EQ(pulses[1].kind, HapticKind::Failure);
  EXPECT_NEAR(pulses[1].time, 0.75, 1e-9);
  EXPECT_TRUE(Haptics::Current().PulsedWithin(0.01));
}

TEST(HapticsServiceTest, EachRunHasItsOwnRecord) {
  palvo_test::TestRuntime outer;
  Haptics::Current().Play(HapticKind::Success);
  {
    // The braces matter: destroying `inner` is what makes the outer runtime current again.
    palvo_test::TestRuntime inner;
    EXPECT_TRUE(Haptics::Current().Pulses().empty());
    Haptics::Current().Play(HapticKind::Warning);
  }
  // The outer run's record is back in place, untouched by the inner run.
  ASSERT_EQ(Haptics::Current().Pulses().size(), 1u);
  EXPECT_EQ(Haptics::Current().Pulses()[0].kind, HapticKind::Success);
}

}  // namespace
