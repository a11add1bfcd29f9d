/*
 * Checks the reading of animation clips from JSON without a runtime or files. Property names are
 * parsed into a kind, a channel and, for component fields, a component and field name; whole clips
 * are then built from parsed JSON and sampled. The refusals matter as much as the successes: a bad
 * input must give no result and fill in the error string, whose exact wording the clip tests
 * compare.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine {
namespace {

// Parses each text and turns the result back into text, which must give the same string again.
TEST(AnimatedPropertyTest, ParsesEveryTargetForm) {
  using K = AnimatedPropertyKind;
  struct Case {
    const char* text;
    K kind;
    int channel;
    const char* component;
    const char* field;
  };
  // The channel is the index within the vector: x, y, z are 0 to 2 and r, g, b, a are 0 to 3, so
  // "Image.color.a" gives 3. It is -1 where a single value is driven whole, as with "active" or
  // "Image.fillAmount".
  const Case cases[] = {
      {"position.x", K::Position, 0, "", ""},
      {"rotation.z", K::Rotation, 2, "", ""},
      {"scale.y", K::Scale, 1, "", ""},
      {"active", K::Active, -1, "", ""},
      {"CanvasGroup.alpha", K::Field, -1, "CanvasGroup", "alpha"},
      {"Image.fillAmount", K::Field, -1, "Image", "fillAmount"},
      {"Image.color.a", K::Field, 3, "Image", "color"},
      {"Image.color.g", K::Field, 1, "Image", "color"},
      {"MaterialOffsetAnimator.Speed", K::Field, -1, "MaterialOffsetAnimator", "Speed"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto p = AnimatedProperty::Parse(c.text, &error);
    ASSERT_TRUE(p) << c.text << ": " << error;
    EXPECT_EQ(p->kind, c.kind) << c.text;
    EXPECT_EQ(p->channel, c.channel) << c.text;
    EXPECT_EQ(p->component, c.component) << c.text;
    EXPECT_EQ(p->field, c.field) << c.text;
    EXPECT_EQ(p->ToString(), c.text);
  }
}

// Covers missing and unknown axes, two axes at once, an empty half on either side of the dot, and
// names that start with a digit or hold a space.
TEST(AnimatedPropertyTest, RefusesMalformedTargets) {
  for (const char* text : {"", "position", "position.w", "scale.xy", "alpha", "Image.", ".alpha",
                           "Image.color.q", "Image.9lives", "Canvas Group.alpha"}) {
    std::string error;
    EXPECT_FALSE(AnimatedProperty::Parse(text, &error)) << text;
    // A refusal without a reason would leave the author of a clip with nothing to go on.
    EXPECT_FALSE(error.empty()) << text;
  }
}

// The events stand out of order in the JSON, and two share the time 0.6, so both the sorting and
// its stability show.
TEST(AnimationClipTest, ReadsCurvesAndEventsSortedByTime) {
  std::string error;
  auto clip = AnimationClip::FromJson(nlohmann::json::parse(R"({
      "name": "ShowWindow", "loop": true,
      "curves": [
        {"path": "Panel", "property": "CanvasGroup.alpha", "keys": [[0, 0, 2, 2], [0.5, 1, 2, 2]]},
        {"property": "scale.x", "keys": [[0, 1], [0.75, 2]]}
      ],
      "events": [
        {"time": 0.6, "function": "Late", "argument": "tail"},
        {"time": 0.1, "function": "Early", "argument": 3},
        {"time": 0.6, "function": "LateToo"}
      ]})"), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->Name(), "ShowWindow");
  EXPECT_TRUE(clip->Loop());
  EXPECT_FLOAT_EQ(clip->Length(), 0.75f);  // the latest key, with no "length" given
  ASSERT_EQ(clip->Curves().size(), 2u);
  EXPECT_EQ(clip->Curves()[0].path, "Panel");
  EXPECT_EQ(clip->Curves()[1].path, "");
  EXPECT_EQ(clip->Curves()[1].property.kind, AnimatedPropertyKind::Scale);

  ASSERT_EQ(clip->Events().size(), 3u);
  EXPECT_EQ(clip->Events()[0].function, "Early");
  EXPECT_EQ(clip->Events()[0].argument, 3);
  EXPECT_EQ(clip->Events()[1].function, "Late");  // equal times keep the file's order
  EXPECT_EQ(clip->Events()[1].argument, "tail");
  EXPECT_EQ(clip->Events()[2].function, "LateToo");
  // An event without an argument holds null, which keeps it apart from one given 0 or an empty
  // string.
  EXPECT_TRUE(clip->Events()[2].argument.is_null());

  std::vector<std::pair<size_t, float>> samples;
  // Sample calls back with the curve's index, the curve itself and its value; the address check
  // makes sure that the curve is the clip's own and not a copy.
  clip->Sample(0.25f, [&](size_t index, const PropertyCurve& curve, float value) {
    EXPECT_EQ(&curve, &clip->Curves()[index]);
    samples.emplace_back(index, value);
  });
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_EQ(samples[0].first, 0u);
  // The first curve rises from 0 to 1 in 0.5 s with tangents of 2, its own slope, so it is a
  // straight line: 0.25 * 2 = 0.5.
  EXPECT_NEAR(samples[0].second, 0.5f, 1e-6f);
  EXPECT_EQ(samples[1].first, 1u);
}

// The JSON here is well formed, since parsing comes before FromJson; what is wrong is its content.
// The case with three curves has its fault in the last one, so "curves[2]" proves the index is
// counted and that empty key lists before it raise no error.
TEST(AnimationClipTest, JsonErrorsNameTheField) {
  const std::pair<const char*, const char*> cases[] = {
      {R"([1, 2])", "(top): expected an object"},
      {R"({"lenght": 1})", "lenght: unknown field"},
      {R"({"length": -1})", "length: must not be negative"},
      {R"({"length": "1"})", "length: expected a number"},
      {R"({"loop": 1})", "loop: expected true or false"},
      {R"({"curves": {}})", "curves: expected an array"},
      {R"({"curves": [{"property": "active", "keys": []}, {"property": "active", "keys": []},
                      {"property": 5, "keys": []}]})", "curves[2].property: expected a string"},
      {R"({"curves": [{"keys": []}]})", "curves[0].property: missing"},
      {R"({"curves": [{"property": "position"}]})",
       "curves[0].property: \"position\" is not a property; expected position.x, position.y or position.z"},
      {R"({"curves": [{"property": "active"}]})", "curves[0].keys: missing"},
      {R"({"curves": [{"property": "active", "keys": [[0, 1], [1, "x"]]}]})",
       "curves[0].keys[1][1]: expected a number"},
      {R"({"curves": [{"path": 3, "property": "active", "keys": []}]})", "curves[0].path: expected a string"},
      {R"({"events": [{"time": 0.5}]})", "events[0].function: missing"},
      {R"({"events": [{"time": 0.5, "function": ""}]})", "events[0].function: must not be empty"},
      {R"({"events": [{"time": -1, "function": "F"}]})", "events[0].time: must not be negative"},
      {R"({"events": [{"function": "F", "argument": [1]}]})",
       "events[0].argument: expected a number, a string or true/false"},
      {R"({"length": 1, "events": [{"time": 0, "function": "F"}, {"time": 1.5, "function": "G"}]})",
       "events[1].time: 1.5 is past the clip's length 1"},
  };
  for (const auto& [text, expected] : cases) {
    std::string error;
    EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::parse(text), &error)) << text;
    // Compared whole, unlike a search within a longer text, so changing a message's wording means
    // changing the table.
    EXPECT_EQ(error, expected) << text;
  }
}

}  // namespace
}  // namespace engine
