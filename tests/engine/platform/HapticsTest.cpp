/*
 * Tests Haptics, which records each played pulse with its kind and the time from an injected
 * clock. The clocks read a local variable, so tests move time by assigning to now, without
 * sleeping.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Haptics.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

TEST(HapticsTest, RecordsEveryKindByItsConfigurationNumberExceptNone) {
  Haptics haptics;
  double now = 0.0;
  haptics.SetClock([&] { return now; });
  const char* const names[] = {"Selection",   "Success",      "Warning",     "Failure",
                               "LightImpact", "MediumImpact", "HeavyImpact", "None"};
  // Kinds are built from their numbers, so reordering the enum breaks this test. Number 7 is None,
  // which has a name but leaves no pulse.
  for (int number = 0; number <= 7; ++number) {
    now = number * 0.5;
    haptics.Play(static_cast<HapticKind>(number));
    EXPECT_EQ(std::string(HapticKindName(static_cast<HapticKind>(number))), names[number]);
  }
  ASSERT_EQ(haptics.Pulses().size(), 7u);  // None played nothing
  for (int number = 0; number < 7; ++number) {
    EXPECT_EQ(static_cast<int>(haptics.Pulses()[number].kind), number);
    EXPECT_DOUBLE_EQ(haptics.Pulses()[number].time, number * 0.5);
  }
  EXPECT_EQ(haptics.LastPulseTime(), 3.0);  // None at 3.5 did not count
}

TEST(HapticsTest, DisabledPlaysNothingAndBuzzMarkFollowsTheClock) {
  Haptics haptics;
  double now = 10.0;
  haptics.SetClock([&] { return now; });
  // Before the first pulse there is no last time, and no window counts as containing one.
  EXPECT_FALSE(haptics.LastPulseTime());
  EXPECT_FALSE(haptics.PulsedWithin(1.0));

  haptics.SetEnabled(false);
  haptics.Play(HapticKind::HeavyImpact);
  EXPECT_TRUE(haptics.Pulses().empty());

  haptics.SetEnabled(true);
  haptics.Play(HapticKind::HeavyImpact);
  // The pulse was at 10.0, so at 10.1 it is 0.1 old and inside the 0.15 window; at 10.2 it is
  // outside.
  now = 10.1;
  EXPECT_TRUE(haptics.PulsedWithin(0.15));
  now = 10.2;
  EXPECT_FALSE(haptics.PulsedWithin(0.15));
}

TEST(HapticsTest, UnknownKindFromDataIsWarnedAndNotPlayed) {
  Log log;
  Log::SetCurrent(&log);
  Haptics haptics;
  haptics.Play(static_cast<HapticKind>(12));
  Log::SetCurrent(nullptr);
  EXPECT_TRUE(haptics.Pulses().empty());
  EXPECT_TRUE(log.Memory().Contains(LogLevel::Warning, "unknown haptic kind 12"));
}

TEST(HapticsTest, KeepsOnlyTheMostRecentPulses) {
  Haptics haptics;
  double now = 0.0;
  haptics.SetClock([&] { return now; });
  // Five pulses beyond the limit push out those at times 0 to 4, so the oldest left is at 5.0 and
  // the newest at kMaxPulses + 4.
  for (std::size_t i = 0; i < Haptics::kMaxPulses + 5; ++i) {
    now = static_cast<double>(i);
    haptics.Play(HapticKind::Selection);
  }
  ASSERT_EQ(haptics.Pulses().size(), Haptics::kMaxPulses);
  EXPECT_DOUBLE_EQ(haptics.Pulses().front().time, 5.0);
  EXPECT_DOUBLE_EQ(*haptics.LastPulseTime(), static_cast<double>(Haptics::kMaxPulses + 4));
}

}  // namespace
}  // namespace engine
