/*
 * Plays named clips on a player and checks the clock, the sampled pose and the fired events.
 * Advance moves the clock and sends the events it passes to the sink, Sample reads the pose at the
 * current time, and Take hands over the names gathered since the last Take. The tests start from
 * the same three clips: one that plays once, one that loops with an event and one that loops
 * without.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationPlayer.h"
#include "tests/engine/anim/RecordingSink.h"

namespace engine {
namespace {

using Names = std::vector<std::string>;

// The curve runs from 0 to 1 over the clip's length, so the sampled value is the fraction of the
// current pass already played.
std::shared_ptr<const AnimationClip> MakeClip(std::string name, float length, bool loop,
                                              std::vector<AnimationEvent> events) {
  PropertyCurve alpha;
  alpha.property.kind = AnimatedPropertyKind::Field;
  alpha.property.component = "CanvasGroup";
  alpha.property.field = "alpha";
  alpha.curve = AnimationCurve::Linear(0, 0, length, 1);
  return std::make_shared<const AnimationClip>(std::move(name), length, loop,
                                               std::vector<PropertyCurve>{alpha}, std::move(events));
}

class AnimationPlayerTest : public ::testing::Test {
 protected:
  AnimationPlayerTest() {
    // Pop has to be added first, because Play without a name starts the first clip.
    EXPECT_TRUE(player.AddClip(MakeClip("Pop", 1, false, {{0, "PopStart", {}}, {1, "PopEnd", {}}})));
    EXPECT_TRUE(player.AddClip(MakeClip("Spin", 0.5f, true, {{0.25f, "Turn", {}}})));
    EXPECT_TRUE(player.AddClip(MakeClip("Wheel", 0.5f, true, {})));
  }

  float Sampled() {
    // -1 lies outside the curve's range of 0 to 1, so getting it back means that Sample delivered
    // no value.
    float v = -1;
    player.Sample([&](size_t, const PropertyCurve&, float value) { v = value; });
    return v;
  }

  AnimationPlayer player;
  RecordingSink sink;
};

TEST_F(AnimationPlayerTest, OnceClipStopsAtItsEndHoldingTheLastPose) {
  EXPECT_FALSE(player.IsPlaying());
  ASSERT_TRUE(player.Play());  // the first clip added
  EXPECT_TRUE(player.IsPlaying("Pop"));
  EXPECT_FALSE(player.IsPlaying("Spin"));
  player.Advance(0.5f, sink);
  EXPECT_NEAR(Sampled(), 0.5f, 1e-6f);
  // 0.5 + 0.7 passes the end at 1 s. The second 0.7 s must neither fire PopEnd again nor move the
  // pose.
  player.Advance(0.7f, sink);
  player.Advance(0.7f, sink);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.CurrentClipName(), "Pop");
  EXPECT_EQ(Sampled(), 1.0f);
  EXPECT_EQ(sink.Take(), (Names{"PopStart", "PopEnd"}));
}

TEST_F(AnimationPlayerTest, LoopingClipFiresItsEventEveryPass) {
  ASSERT_TRUE(player.Play("Spin"));
  player.Advance(1.3f, sink);  // passes at 0.25, 0.75, 1.25
  EXPECT_EQ(sink.Take(), (Names{"Turn", "Turn", "Turn"}));
  EXPECT_TRUE(player.IsPlaying("Spin"));
  EXPECT_NEAR(player.NormalizedTime(), 2.6f, 1e-5f);

  // Without events whole passes are skipped at once; the count must still add up.
  ASSERT_TRUE(player.Play("Wheel"));
  // 10.3 s at 0.5 s a pass is 20.6 passes, so the pose is at 0.6.
  player.Advance(10.3f, sink);
  EXPECT_NEAR(player.NormalizedTime(), 20.6f, 1e-3f);
  EXPECT_NEAR(Sampled(), 0.6f, 1e-3f);
}

TEST_F(AnimationPlayerTest, StopEndsPlaybackAndSampling) {
  ASSERT_TRUE(player.Play("Spin"));
  player.Advance(0.1f, sink);
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.CurrentClipName(), "");
  EXPECT_EQ(Sampled(), -1.0f);
  // Had Spin gone on from 0.1 s, this second would have passed Turn at 0.25 and 0.75.
  player.Advance(1, sink);
  EXPECT_EQ(sink.Take(), Names{});
}

TEST_F(AnimationPlayerTest, StopFromAnEventEndsTheFrame) {
  sink.react = [&](const AnimationEvent&) { player.Stop(); };
  ASSERT_TRUE(player.Play("Spin"));
  // Two seconds hold four Turn events; stopping at the first drops the other three.
  player.Advance(2, sink);
  EXPECT_EQ(sink.Take(), Names{"Turn"});
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(AnimationPlayerTest, UnknownOrDuplicateClipsChangeNothing) {
  ASSERT_TRUE(player.Play("Spin"));
  player.Advance(0.1f, sink);
  const PlayResult r = player.Play("Nope");
  EXPECT_FALSE(r);
  EXPECT_EQ(r.message, "no clip named \"Nope\"");
  EXPECT_TRUE(player.IsPlaying("Spin"));
  EXPECT_NEAR(player.Time(), 0.1f, 1e-6f);

  // A taken name is refused even when the clip differs. An unnamed clip needs a name passed beside
  // it, so one of these four calls succeeds and the count goes from 3 to 4.
  EXPECT_FALSE(player.AddClip(MakeClip("Spin", 1, false, {})));
  EXPECT_FALSE(player.AddClip(nullptr, "Empty"));
  EXPECT_FALSE(player.AddClip(MakeClip("", 1, false, {})));
  EXPECT_TRUE(player.AddClip(MakeClip("", 1, false, {}), "Named"));
  EXPECT_EQ(player.ClipCount(), 4u);

  AnimationPlayer none;
  EXPECT_FALSE(none.Play());
}

}  // namespace
}  // namespace engine
