/*
 * Steps a state machine through time and checks the current state, the pose and the order of fired
 * events. Each test makes its own player over the fixture's shared, constant controller. Advance
 * moves the clock, sends passed events to the sink and follows the link to the next state when one
 * ends, handing on the time left over. Play jumps to a state at once, while its events wait for
 * the following Advance. Take empties the sink, so a later check sees just the newer events.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimatorPlayer.h"
#include "tests/engine/anim/RecordingSink.h"

namespace engine {
namespace {

using StateNames = std::vector<std::string>;

// One x curve runs in a straight line from one value to the other over the clip's length. The clip
// itself never loops; looping comes from the flag on the state.
std::shared_ptr<const AnimationClip> MakeStateClip(float length, std::vector<AnimationEvent> events,
                                              float from = 0, float to = 0) {
  std::vector<PropertyCurve> curves;
  PropertyCurve x;
  x.property.kind = AnimatedPropertyKind::Position;
  x.property.channel = 0;
  x.curve = AnimationCurve::Linear(0, from, length, to);
  curves.push_back(std::move(x));
  return std::make_shared<const AnimationClip>("", length, false, std::move(curves), std::move(events));
}

AnimatorState State(std::string name, std::shared_ptr<const AnimationClip> clip, bool loop = false,
                    std::string next = "", float speed = 1) {
  AnimatorState s;
  s.name = std::move(name);
  s.clip = std::move(clip);
  s.loop = loop;
  s.next = std::move(next);
  s.speed = speed;
  return s;
}

// A window-like controller: "Show" runs once into the looping "Idle"; "Hide" holds at its
// end; "Flash" takes no time; "Fast" has a state speed of 2.
class AnimatorPlayerTest : public ::testing::Test {
 protected:
  AnimatorPlayerTest() {
    std::string error;
    // Show covers x from 0 to 10 and Idle from 100 to 102, so a single sample tells both the state
    // and the time within it. Hide has no next state, which is what makes it hold at its end.
    auto c = AnimatorController::Create(
        {State("Show", MakeStateClip(1, {{0, "ShowStart", {}}, {0.5f, "Half", {}}, {1, "ShowEnd", {}}}, 0, 10),
               false, "Idle"),
         State("Idle", MakeStateClip(2, {{0.5f, "Tick", {}}, {1.5f, "Tock", {}}}, 100, 102), true),
         State("Hide", MakeStateClip(0.5f, {{0.5f, "Hidden", {}}}, 10, 0)),
         State("Flash", MakeStateClip(0, {{0, "Flash", {}}}), false, "Idle"),
         State("Fast", MakeStateClip(1, {}), false, "Idle", 2)},
        &error);
    EXPECT_TRUE(c) << error;
    controller = std::make_shared<const AnimatorController>(std::move(*c));
  }

  float SampledX(const AnimatorPlayer& player) {
    // NaN fails any EXPECT_NEAR, so a Sample that delivers nothing cannot pass for a pose at 0.
    float x = NAN;
    player.Sample([&](size_t, const PropertyCurve&, float value) { x = value; });
    return x;
  }

  std::shared_ptr<const AnimatorController> controller;
  RecordingSink sink;
};

TEST_F(AnimatorPlayerTest, StartsInTheDefaultStateAndFiresItsStartEventOnce) {
  AnimatorPlayer player(controller);
  EXPECT_EQ(player.CurrentStateName(), "Show");
  EXPECT_FALSE(player.IsInTransition());
  // An event at time 0 fires on the first Advance, even one of no length. Later steps starting
  // from the same moment must not fire it again.
  player.Advance(0, sink);
  EXPECT_EQ(sink.Take(), StateNames{"ShowStart"});
  player.Advance(0, sink);
  player.Advance(0.1f, sink);
  EXPECT_EQ(sink.Take(), StateNames{});
}

TEST_F(AnimatorPlayerTest, EndsIntoItsNextStateCarryingTheOvershoot) {
  AnimatorPlayer player(controller);
  player.Advance(0.9f, sink);
  EXPECT_EQ(player.CurrentStateName(), "Show");
  EXPECT_NEAR(player.NormalizedTime(), 0.9f, 1e-6f);
  EXPECT_NEAR(SampledX(player), 9.0f, 1e-4f);

  // 0.9 + 0.2 = 1.1 s: Show uses 1 s and Idle receives the remaining 0.1 s, which is 0.05 of its 2
  // s length.
  player.Advance(0.2f, sink);
  EXPECT_EQ(player.CurrentStateName(), "Idle");
  EXPECT_NEAR(player.StateTime(), 0.1f, 1e-5f);
  EXPECT_NEAR(player.NormalizedTime(), 0.05f, 1e-5f);
  EXPECT_NEAR(SampledX(player), 100.1f, 1e-3f);  // Idle's curve at 0.1 s, not Show's
  EXPECT_EQ(sink.Take(), (StateNames{"ShowStart", "Half", "ShowEnd"}));
}

TEST_F(AnimatorPlayerTest, OneLongFrameFiresEveryEventOnceInOrderAcrossStatesAndLoops) {
  AnimatorPlayer player(controller);
  // 1 s of Show, two whole passes of the 2 s Idle, then 0.6 s into the third.
  player.Advance(5.6f, sink);
  EXPECT_EQ(sink.Take(), (StateNames{"ShowStart", "Half", "ShowEnd", "Tick", "Tock", "Tick", "Tock", "Tick"}));
  EXPECT_EQ(player.CurrentStateName(), "Idle");
  // Of the 5.6 s, Idle receives 4.6 s, and 4.6 / 2 = 2.3 passes.
  EXPECT_NEAR(player.NormalizedTime(), 2.3f, 1e-4f);
}

TEST_F(AnimatorPlayerTest, LoopWrapFiresTheEndOfOnePassThenTheStartOfTheNext) {
  AnimatorPlayer player(controller);
  ASSERT_TRUE(player.Play("Idle"));
  player.Advance(1.4f, sink);
  EXPECT_EQ(sink.Take(), StateNames{"Tick"});
  player.Advance(1.2f, sink);  // past Tock at 1.5, round the wrap, past Tick at 0.5
  EXPECT_EQ(sink.Take(), (StateNames{"Tock", "Tick"}));
  // The normalized time keeps the finished passes, 2.6 / 2 = 1.3, while StateTime restarts with
  // each pass and reads 0.6.
  EXPECT_NEAR(player.NormalizedTime(), 1.3f, 1e-5f);
  EXPECT_NEAR(player.StateTime(), 0.6f, 1e-5f);
}

TEST_F(AnimatorPlayerTest, PlayAtANormalizedTimeSkipsEarlierEvents) {
  AnimatorPlayer player(controller);
  // Starting at 0.6 leaves out ShowStart and Half, and the pose can be sampled before any Advance.
  ASSERT_TRUE(player.Play("Show", 0.6f));
  EXPECT_NEAR(SampledX(player), 6.0f, 1e-4f);
  player.Advance(0.5f, sink);
  EXPECT_EQ(sink.Take(), StateNames{"ShowEnd"});
  EXPECT_EQ(player.CurrentStateName(), "Idle");
  EXPECT_NEAR(player.StateTime(), 0.1f, 1e-5f);

  // An event exactly at the starting moment still fires.
  ASSERT_TRUE(player.Play("Show", 0.5f));
  player.Advance(0, sink);
  EXPECT_EQ(sink.Take(), StateNames{"Half"});

  // A looping state counts passes in the whole part.
  ASSERT_TRUE(player.Play("Idle", 1.25f));
  // 1.25 means one finished pass plus a quarter of 2 s. That lands exactly on Tick at 0.5 s, which
  // then fires.
  EXPECT_NEAR(player.StateTime(), 0.5f, 1e-5f);
  EXPECT_NEAR(player.NormalizedTime(), 1.25f, 1e-5f);
  player.Advance(0, sink);
  EXPECT_EQ(sink.Take(), StateNames{"Tick"});

  // A non-looping state stops at its end.
  ASSERT_TRUE(player.Play("Hide", 3.0f));
  // 3.0 is cut to 1.0, the end of the 0.5 s clip.
  EXPECT_NEAR(player.StateTime(), 0.5f, 1e-6f);
}

TEST_F(AnimatorPlayerTest, PlayingTheCurrentStateAgainRestartsIt) {
  AnimatorPlayer player(controller);
  player.Advance(0.7f, sink);
  // Clears ShowStart and Half from the first run, so that seeing them below proves the restart
  // fires them again.
  sink.Take();
  ASSERT_TRUE(player.Play("Show"));
  EXPECT_EQ(player.StateTime(), 0.0f);
  player.Advance(0.6f, sink);
  EXPECT_EQ(sink.Take(), (StateNames{"ShowStart", "Half"}));
}

TEST_F(AnimatorPlayerTest, SpeedsMultiplyAndShortenTheState) {
  // The duration is the 1 s clip length divided by both speeds: Fast at player speed 2 lasts 1 /
  // (2 * 2) = 0.25 s. The test steps to 0.01 s before that moment and then to 0.01 s after it.
  struct Case {
    const char* state;
    float playerSpeed;
    float duration;  // real seconds until the state gives way to Idle
  };
  for (const Case& c : {Case{"Show", 2, 0.5f}, Case{"Fast", 1, 0.5f}, Case{"Fast", 2, 0.25f},
                        Case{"Show", 0.5f, 2.0f}}) {
    AnimatorPlayer player(controller);
    player.SetSpeed(c.playerSpeed);
    ASSERT_TRUE(player.Play(c.state));
    player.Advance(c.duration - 0.01f, sink);
    EXPECT_EQ(player.CurrentStateName(), c.state) << c.state << " x" << c.playerSpeed;
    player.Advance(0.02f, sink);
    EXPECT_EQ(player.CurrentStateName(), "Idle") << c.state << " x" << c.playerSpeed;
    // 0.01 s of overshoot at the combined speed (Idle's own speed is 1).
    EXPECT_NEAR(player.StateTime(), 0.01f * c.playerSpeed, 1e-4f) << c.state << " x" << c.playerSpeed;
  }
}

TEST_F(AnimatorPlayerTest, SpeedZeroHoldsThePose) {
  AnimatorPlayer player(controller);
  ASSERT_TRUE(player.Play("Idle"));
  player.SetSpeed(0);
  player.Advance(5, sink);
  EXPECT_EQ(player.StateTime(), 0.0f);
  EXPECT_NEAR(SampledX(player), 100.0f, 1e-6f);
  EXPECT_EQ(sink.Take(), StateNames{});
  // A negative speed is stored as 0; playback does not run backwards.
  player.SetSpeed(-3);
  EXPECT_EQ(player.Speed(), 0.0f);
}

TEST_F(AnimatorPlayerTest, UnknownStateOrBadTimeChangesNothing) {
  AnimatorPlayer player(controller);
  player.Advance(0.3f, sink);
  sink.Take();

  const PlayResult unknown = player.Play("Nope");
  EXPECT_FALSE(unknown);
  EXPECT_EQ(unknown.message, "no state named \"Nope\"");
  EXPECT_FALSE(player.HasState("Nope"));
  EXPECT_TRUE(player.HasState("Hide"));
  // NaN as a starting time and an index beyond the five states are refused like an unknown name,
  // leaving Show at 0.3 s.
  EXPECT_FALSE(player.Play("Hide", NAN));
  EXPECT_FALSE(player.Play(99));

  EXPECT_EQ(player.CurrentStateName(), "Show");
  EXPECT_NEAR(player.StateTime(), 0.3f, 1e-6f);
  player.Advance(0.3f, sink);
  EXPECT_EQ(sink.Take(), StateNames{"Half"});  // no restart: ShowStart does not fire again

  // A player without a controller is allowed: it has no state, refuses Play and fires nothing.
  AnimatorPlayer empty(nullptr);
  EXPECT_FALSE(empty.Play("Show"));
  EXPECT_EQ(empty.CurrentStateName(), "");
  empty.Advance(1, sink);
  EXPECT_EQ(sink.Take(), StateNames{});
}

TEST_F(AnimatorPlayerTest, StateWithoutNextHoldsItsLastPoseAndFiresOnce) {
  AnimatorPlayer player(controller);
  ASSERT_TRUE(player.Play("Hide"));
  // Hidden sits exactly on the end at 0.5 s. It fires when the end is reached and not again while
  // the state is held there.
  player.Advance(10, sink);
  player.Advance(1, sink);
  EXPECT_EQ(sink.Take(), StateNames{"Hidden"});
  EXPECT_EQ(player.CurrentStateName(), "Hide");
  EXPECT_TRUE(player.StateEnded());
  EXPECT_EQ(player.NormalizedTime(), 1.0f);
  EXPECT_NEAR(SampledX(player), 0.0f, 1e-6f);
}

TEST_F(AnimatorPlayerTest, ZeroLengthStateEndsAtOnceAndPassesTheWholeFrameOn) {
  AnimatorPlayer player(controller);
  ASSERT_TRUE(player.Play("Flash"));
  // Flash starts and ends at the same moment, yet its event fires once. It uses none of the frame,
  // so Idle gets the full 0.25 s.
  player.Advance(0.25f, sink);
  EXPECT_EQ(sink.Take(), StateNames{"Flash"});
  EXPECT_EQ(player.CurrentStateName(), "Idle");
  EXPECT_NEAR(player.StateTime(), 0.25f, 1e-6f);
}

TEST_F(AnimatorPlayerTest, PlayFromAnEventStopsTheFrameAndStartsTheNewStateNext) {
  AnimatorPlayer player(controller);
  sink.react = [&](const AnimationEvent& e) {
    if (e.function == "Half") {
      EXPECT_TRUE(player.Play("Hide"));
    }
  };
  // Half comes at 0.5 s, and the 1.5 s left of this frame are dropped rather than passed to Hide.
  // Hide therefore stands at 0 until the next Advance, where 0.5 s brings it exactly to Hidden.
  player.Advance(2, sink);
  EXPECT_EQ(sink.Take(), (StateNames{"ShowStart", "Half"}));  // ShowEnd and Idle never come
  EXPECT_EQ(player.CurrentStateName(), "Hide");
  EXPECT_EQ(player.StateTime(), 0.0f);
  player.Advance(0.5f, sink);
  EXPECT_EQ(sink.Take(), StateNames{"Hidden"});
}

}  // namespace
}  // namespace engine
