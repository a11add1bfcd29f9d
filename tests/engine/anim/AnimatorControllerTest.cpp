/*
 * Builds state machine definitions from JSON or from a ready list of states, and checks the result
 * or the exact error text. A state's clip is either a path, fetched through a loader function, or
 * an object read in place. States refer to each other by name, and the finished controller holds
 * those links as indexes. The error tests pair a small broken document with the message it must
 * give, which begins with the path of the field at fault.
 */
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"

namespace engine {
namespace {

// These clips have no curves or events, since the controller tests look at length, loop flag, name
// and pointer identity.
std::shared_ptr<const AnimationClip> Clip(float length, bool loop = false, std::string name = "") {
  return std::make_shared<const AnimationClip>(std::move(name), length, loop,
                                               std::vector<PropertyCurve>{},
                                               std::vector<AnimationEvent>{});
}

// Serves clips by path from a map, like the asset database will.
ClipLoader MapLoader(std::map<std::string, std::shared_ptr<const AnimationClip>> clips) {
  // The lambda owns the map, so the loader stays valid after this function returns. A hit returns
  // the stored pointer itself, which lets a test compare clips by identity. With no declared
  // return type both returns must have one type, hence the empty shared_ptr instead of nullptr.
  return [clips = std::move(clips)](const std::string& path, std::string* error) {
    auto it = clips.find(path);
    if (it != clips.end()) return it->second;
    *error = "no such file";
    return std::shared_ptr<const AnimationClip>();
  };
}

TEST(AnimatorControllerTest, ReadsStatesWithPathAndInlineClips) {
  auto show = Clip(0.5f);
  auto spin = Clip(2.0f, /*loop=*/true);
  std::string error;
  // ShowWindow names IdleWindow before that state appears, so links have to be resolved once the
  // states are known. Spin and SpinOnce share one looping clip and differ in their own loop flag.
  auto c = AnimatorController::FromJson(nlohmann::json::parse(R"({
      "default": "IdleWindow",
      "states": [
        {"name": "ShowWindow", "clip": "anim/show.json", "next": "IdleWindow", "speed": 2},
        {"name": "IdleWindow", "clip": {"length": 0}},
        {"name": "Spin", "clip": "anim/spin.json"},
        {"name": "SpinOnce", "clip": "anim/spin.json", "loop": false}
      ]})"), MapLoader({{"anim/show.json", show}, {"anim/spin.json", spin}}), &error);
  ASSERT_TRUE(c) << error;
  ASSERT_EQ(c->StateCount(), 4u);
  EXPECT_EQ(c->DefaultState(), 1u);
  // Names match by exact case, and -1 means not found.
  EXPECT_EQ(c->FindState("Spin"), 2);
  EXPECT_EQ(c->FindState("spin"), -1);

  const AnimatorState& s0 = c->State(0);
  EXPECT_EQ(s0.clip, show);
  EXPECT_FLOAT_EQ(s0.speed, 2.0f);
  EXPECT_EQ(s0.nextIndex, 1);
  EXPECT_FALSE(s0.loop);
  EXPECT_FLOAT_EQ(c->State(1).clip->Length(), 0.0f);
  // With no "next" the index is -1, and with no "speed" the factor is 1.
  EXPECT_EQ(c->State(1).nextIndex, -1);
  EXPECT_FLOAT_EQ(c->State(1).speed, 1.0f);
  EXPECT_TRUE(c->State(2).loop);    // from the clip
  EXPECT_FALSE(c->State(3).loop);   // the state's own flag wins
  // A clip in place goes by its state's name unless it has its own.
  EXPECT_EQ(c->State(1).clip->Name(), "IdleWindow");
  // A null loader is fine here because the clip is given in place and no path has to be fetched.
  auto named = AnimatorController::FromJson(
      nlohmann::json::parse(R"({"states": [{"name": "Idle", "clip": {"name": "Breathe", "length": 1}}]})"),
      nullptr, &error);
  ASSERT_TRUE(named) << error;
  EXPECT_EQ(named->State(0).clip->Name(), "Breathe");
}

TEST(AnimatorControllerTest, DefaultStateIsTheFirstWhenNotNamed) {
  std::string error;
  AnimatorState a, b;
  a.name = "A";
  a.clip = Clip(1);
  b.name = "B";
  b.clip = Clip(1);
  // Create takes finished states directly; with no default named it settles on index 0.
  auto c = AnimatorController::Create({a, b}, &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->DefaultState(), 0u);
}

TEST(AnimatorControllerTest, JsonErrorsNameTheField) {
  // The zero-length clip is there for the ring case: A and B lead to each other and take no time,
  // so following them would never use up a frame. Such a ring is refused when the controller is
  // built.
  const ClipLoader loader = MapLoader({{"a.json", Clip(1)}, {"zero.json", Clip(0)}});
  const std::pair<const char*, const char*> cases[] = {
      {R"({})", "states: missing"},
      {R"({"states": []})", "states: expected at least one state"},
      {R"({"states": [{"name": "A", "clip": "a.json"}], "layers": 2})", "layers: unknown field"},
      {R"({"states": [{"clip": "a.json"}]})", "states[0].name: missing"},
      {R"({"states": [{"name": "A"}]})", "states[0].clip: missing"},
      {R"({"states": [{"name": "A", "clip": 4}]})", "states[0].clip: expected a clip path or a clip object"},
      {R"({"states": [{"name": "A", "clip": "b.json"}]})", "states[0].clip: \"b.json\": no such file"},
      {R"({"states": [{"name": "A", "clip": {"loop": "yes"}}]})", "states[0].clip.loop: expected true or false"},
      {R"({"states": [{"name": "A", "clip": "a.json"}, {"name": "A", "clip": "a.json"}]})",
       "states[1].name: \"A\" is already the name of states[0]"},
      {R"({"states": [{"name": "A", "clip": "a.json", "speed": -1}]})",
       "states[0].speed: expected a number not below 0"},
      {R"({"states": [{"name": "A", "clip": "a.json", "next": 1}]})", "states[0].next: expected a string"},
      {R"({"states": [{"name": "A", "clip": "a.json"}, {"name": "B", "clip": "a.json", "next": "Idle"}]})",
       "states[1].next: no state named \"Idle\""},
      {R"({"default": "C", "states": [{"name": "A", "clip": "a.json"}]})", "default: no state named \"C\""},
      {R"({"states": [{"name": "A", "clip": "zero.json", "next": "B"}, {"name": "B", "clip": "zero.json", "next": "A"}]})",
       "states[0].next: \"B\" leads round a ring of zero-length states that never ends"},
  };
  for (const auto& [text, expected] : cases) {
    // Starting each row with an empty string means the text compared below comes from this row's
    // failure.
    std::string error;
    EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(text), loader, &error)) << text;
    EXPECT_EQ(error, expected) << text;
  }
}

TEST(AnimatorControllerTest, ClipPathWithoutALoaderIsAnError) {
  std::string error;
  // The same document loads when a loader knows "a.json". Without one the message says that the
  // loader is absent, not that the file is.
  EXPECT_FALSE(AnimatorController::FromJson(
      nlohmann::json::parse(R"({"states": [{"name": "A", "clip": "a.json"}]})"), nullptr, &error));
  EXPECT_EQ(error, "states[0].clip: \"a.json\" is a path, and no clip loader was given");
}

}  // namespace
}  // namespace engine
