/*
 * Checks a keyframe curve by evaluating it at chosen times, by adding keys one at a time and by
 * reading keys from JSON. Keys are written in the order time, value, incoming tangent, outgoing
 * tangent. The evaluation and error tests run over tables whose rows carry a label or the input
 * text, which is printed when a row fails. AddKey and the JSON reader keep the same ordering rule:
 * a key's time may equal the previous key's time but not lie before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"

namespace engine {
namespace {

// The blend-over-lifetime curve camera shakes use by default: a steep rise to full
// strength at a fifth of the lifetime, then a fade to nothing.
AnimationCurve ShakeBlendCurve() {
  // Tangents are per second, so the first one enters the Hermite sum multiplied by the segment's
  // 0.2 s: 0.2 * 12.566371 is about 2.513. At 0.05 s, s is 0.25, and the value is 0.140625 * 2.513
  // + 0.15625, about 0.51.
  return AnimationCurve({{0.0f, 0.0f, 0.0f, 12.566371f}, {0.2f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
}

struct EvalCase {
  const char* what;
  AnimationCurve curve;
  float t;
  float expected;
};

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndClampsOutside) {
  // Times are first mapped to s within their segment. In "ease over 4 s", t = 3 gives s = (3 - 2)
  // / 4 = 0.25, and 10 + 10 * 0.15625 = 11.5625. In "shake 0.9", s = 0.7 / 0.8 = 0.875 on the
  // falling segment, which leaves 1 - 0.95703125 = 0.04296875. Where two keys share a time the
  // later one wins, and an infinite tangent holds the left key's value.
  const EvalCase cases[] = {
      {"empty curve", AnimationCurve(), 0.3f, 0.0f},
      {"single key before", AnimationCurve({{1, 7, 3, 3}}), -5.0f, 7.0f},
      {"single key after", AnimationCurve({{1, 7, 3, 3}}), 9.0f, 7.0f},
      {"linear mid", AnimationCurve::Linear(1, 2, 3, 6), 2.0f, 4.0f},
      {"linear quarter", AnimationCurve::Linear(1, 2, 3, 6), 1.5f, 3.0f},
      {"linear before first key", AnimationCurve::Linear(1, 2, 3, 6), 0.0f, 2.0f},
      {"linear after last key", AnimationCurve::Linear(1, 2, 3, 6), 10.0f, 6.0f},
      {"constant", AnimationCurve::Constant(0, 2, 0.25f), 1.3f, 0.25f},
      {"ease mid", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      // Flat tangents: 3s^2 - 2s^3 at s = 0.25.
      {"ease quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"ease over 4 s", AnimationCurve::EaseInOut(2, 10, 6, 20), 3.0f, 11.5625f},
      // A hump from tangents alone: out 1, in -1 over 1 s gives h10 - h11 at s = 0.5.
      {"tangent hump", AnimationCurve({{0, 0, 0, 1}, {1, 0, -1, 0}}), 0.5f, 0.25f},
      // The same slopes over 2 s: tangents are per second, so the hump doubles.
      {"tangents scale with segment", AnimationCurve({{0, 0, 0, 1}, {2, 0, -1, 0}}), 1.0f, 0.5f},
      {"second segment", AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}, {3, 5, 0, 0}}), 2.0f, 3.0f},
      {"step at equal times, after", AnimationCurve({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}}), 1.0f, 5.0f},
      {"infinite tangent holds", AnimationCurve({{0, 2, 0, std::numeric_limits<float>::infinity()}, {1, 8, 0, 0}}), 0.7f, 2.0f},
      // The shake blend curve; values worked out by hand from the Hermite basis.
      {"shake before birth", ShakeBlendCurve(), -0.5f, 0.0f},
      {"shake at birth", ShakeBlendCurve(), 0.0f, 0.0f},
      {"shake 0.05", ShakeBlendCurve(), 0.05f, 0.140625f * 0.2f * 12.566371f + 0.15625f},
      {"shake 0.1", ShakeBlendCurve(), 0.1f, 0.125f * 0.2f * 12.566371f + 0.5f},
      {"shake peak", ShakeBlendCurve(), 0.2f, 1.0f},
      {"shake 0.6", ShakeBlendCurve(), 0.6f, 0.5f},
      {"shake 0.9", ShakeBlendCurve(), 0.9f, 0.04296875f},
      {"shake end", ShakeBlendCurve(), 1.0f, 0.0f},
      {"shake after end", ShakeBlendCurve(), 1.5f, 0.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurveTest, AddKeyRefusesAKeyOutOfOrder) {
  AnimationCurve curve;
  // A repeated time is accepted because two keys at one time make a step. The key at 0.5 s is
  // refused and not stored, which is why the count ends at 2.
  EXPECT_TRUE(curve.AddKey({1, 1, 0, 0}));
  EXPECT_FALSE(curve.AddKey({0.5f, 9, 0, 0}));
  EXPECT_TRUE(curve.AddKey({1, 2, 0, 0}));
  EXPECT_EQ(curve.Keys().size(), 2u);
}

TEST(AnimationCurveTest, ReadsBothJsonFormsAlike) {
  std::string error;
  // Left-out tangents read as 0 in both forms: the array's [0.2, 1] has to equal the object that
  // spells out two zeros.
  auto arrays = AnimationCurve::FromJson(nlohmann::json::parse("[[0, 0, 0, 12.5], [0.2, 1], [1, 0, 0, 0]]"), &error);
  ASSERT_TRUE(arrays) << error;
  auto objects = AnimationCurve::FromJson(nlohmann::json::parse(R"([
      {"time": 0, "value": 0, "outTangent": 12.5},
      {"time": 0.2, "value": 1, "inTangent": 0, "outTangent": 0},
      {"time": 1, "value": 0}])"), &error);
  ASSERT_TRUE(objects) << error;
  ASSERT_EQ(arrays->Keys().size(), 3u);
  ASSERT_EQ(objects->Keys().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const Keyframe& a = arrays->Keys()[i];
    const Keyframe& b = objects->Keys()[i];
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.value, b.value);
    EXPECT_EQ(a.inTangent, b.inTangent);
    EXPECT_EQ(a.outTangent, b.outTangent);
  }
  EXPECT_EQ(arrays->Keys()[0].outTangent, 12.5f);
}

TEST(AnimationCurveTest, JsonErrorsNameTheKeyAndField) {
  // Messages give the key's index and then the element or field at fault. An unknown field is an
  // error rather than being skipped, so a misspelt tangent cannot quietly become 0.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"time": 0})", "keys: expected an array of keys"},
      {R"([[0, 1], [1, 2, 3]])", "keys[1]: expected [time, value] or [time, value, inTangent, outTangent], got 3 numbers"},
      {R"([[0, "one"]])", "keys[0][1]: expected a number"},
      {R"([{"time": 0}])", "keys[0].value: missing"},
      {R"([{"time": 0, "value": 1, "outTangnet": 2}])", "keys[0].outTangnet: unknown field"},
      {R"([{"time": true, "value": 1}])", "keys[0].time: expected a number"},
      {R"([[1, 0], [0.5, 1]])", "keys[1]: time 0.5 is before the previous key's time 1"},
      {R"([7])", "keys[0]: expected a key as an array or an object"},
  };
  for (const auto& [text, expected] : cases) {
    // A fresh string for each row keeps one row's message from satisfying the next.
    std::string error;
    EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(text), &error)) << text;
    EXPECT_EQ(error, expected) << text;
  }
}

}  // namespace
}  // namespace engine
