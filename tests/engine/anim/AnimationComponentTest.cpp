/*
 * Runs the Animation component on objects made from templates and checks the poses and events it
 * produces frame by frame. The fixture writes clips and a template, then starts a runtime; tests
 * advance it by frames of 1/60 s and compare scales and rotations with values worked out from the
 * clips' keys. They cover automatic play, switching and stopping clips, calls through the type
 * registry, and rotations driven on only some axes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/setup/EngineTypes.h"
#include "support/TestRuntime.h"
#include "tests/engine/anim/AssetFolder.h"

namespace {

using namespace engine;

// Receives the clip's event and counts it, so a test can tell an event that fired once from one
// that was missed or repeated.
class PopCounter : public Behaviour {
 public:
  static void Describe(TypeBuilder<PopCounter>& t) {
    t.Base<Behaviour>();
    // The event in the clip names its function by this string, so the two must match.
    t.Method("Popped", &PopCounter::Popped);
  }
  void Popped() { ++pops; }
  int pops = 0;
};

class AnimationComponentTest : public ::testing::Test {
 protected:
  // Order matters: the types are registered and the files written before the runtime starts,
  // because it indexes its assets at that moment.
  AnimationComponentTest() {
    RegisterEngineTypes();
    TypeOf<PopCounter>();
    // The tangents equal the slope, 360 degrees in 1 s, so the turn is even: 10 frames give 60
    // degrees.
    files.Write("anim/spin.json", R"({"type": "AnimationClip", "length": 1, "loop": true,
      "curves": [{"property": "rotation.y", "keys": [[0, 0, 360, 360], [1, 360, 360, 360]]}]})");
    // The scale also grows in a straight line, (2 - 1) / 0.25 = 4 per second. The event sits
    // shortly before the end, so one step can pass both.
    files.Write("anim/pop.json", R"({"type": "AnimationClip", "length": 0.25,
      "curves": [{"path": "Shine", "property": "scale.x", "keys": [[0, 1, 4, 4], [0.25, 2, 4, 4]]}],
      "events": [{"time": 0.21, "function": "Popped"}]})");
    files.Write("templates/coin.json", R"({"root": {"name": "Coin", "components": [{"type": "PopCounter"},
      {"type": "Animation", "fields": {"clips": ["@anim/spin", "@anim/pop"]}}], "children": [{"name": "Shine"}]}})");
    run = std::make_unique<palvo_test::TestRuntime>(RuntimeOptions{files.Root(), {}, 1});
  }
  GameObject* Coin() { return run->rt.Instantiate(*run->rt.Assets().LoadTemplate("templates/coin")); }
  static float ShineScale(GameObject* coin) { return coin->transform().Find("Shine")->localScale().x; }
  // Gives 1 when the coin is turned by that angle about y. The absolute value is needed because a
  // quaternion and its negative are the same rotation.
  static float TurnedBy(GameObject* coin, float degrees) {
    return std::abs(glm::dot(coin->transform().localRotation(), EulerDegrees({0, degrees, 0})));
  }

  // Declared before the runtime so that it is destroyed after it: the folder outlives its user.
  palvo_test::AssetFolder files;
  std::unique_ptr<palvo_test::TestRuntime> run;
};

TEST_F(AnimationComponentTest, PlaysItsFirstClipAutomaticallyAndOthersByName) {
  GameObject* coin = Coin();
  auto* animation = coin->GetComponent<Animation>();
  EXPECT_TRUE(animation->IsPlaying());
  EXPECT_TRUE(animation->IsPlaying("spin"));
  run->Frames(10);
  EXPECT_NEAR(TurnedBy(coin, 60), 1, 1e-5);

  EXPECT_TRUE(animation->Play("pop"));
  EXPECT_FALSE(animation->IsPlaying("spin"));
  run->Frames(12);  // 0.2 s: the event at 0.21 is not passed yet
  EXPECT_EQ(coin->GetComponent<PopCounter>()->pops, 0);
  run->Frames(4);   // 0.267 s: passed the event and the end
  EXPECT_EQ(coin->GetComponent<PopCounter>()->pops, 1);
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_FLOAT_EQ(ShineScale(coin), 2);  // the last pose is written once
  EXPECT_NEAR(TurnedBy(coin, 60), 1, 1e-5);  // no curve of "pop" turns it

  // Once stopped it writes nothing: the pose is the game's again.
  coin->transform().Find("Shine")->SetLocalScale(glm::vec3(5));
  run->Frames(5);
  EXPECT_FLOAT_EQ(ShineScale(coin), 5);
  EXPECT_EQ(coin->GetComponent<PopCounter>()->pops, 1);
}

// A failed Play must leave the current clip running, and Stop must freeze the pose where it is.
TEST_F(AnimationComponentTest, StopUnknownClipsAndPlayAutomaticallyOff) {
  GameObject* coin = Coin();
  auto* animation = coin->GetComponent<Animation>();
  run->Frames(6);
  EXPECT_FALSE(animation->Play("flip"));
  EXPECT_TRUE(run->Logged(LogLevel::Error, "Animation on Coin: Play(\"flip\"): no clip named \"flip\""));
  EXPECT_TRUE(animation->IsPlaying("spin"));
  animation->Stop();
  EXPECT_FALSE(animation->IsPlaying());
  run->Frames(6);
  // Six frames before the stop turned the coin 36 degrees; the six after it must add nothing.
  EXPECT_NEAR(TurnedBy(coin, 36), 1, 1e-5);

  // Through the registry, as data and the drive protocol call it.
  SimpleReadContext ctx;
  // Methods are looked up by name and number of arguments, which tells IsPlaying() from
  // IsPlaying(name).
  json playing = animation->GetType().FindMethod("IsPlaying", 0)->invoke(animation, {}, ctx);
  EXPECT_EQ(playing, false);
  animation->GetType().FindMethod("Play", 1)->invoke(animation, {"spin"}, ctx);
  EXPECT_TRUE(animation->IsPlaying("spin"));

  GameObject* quiet = run->rt.CreateGameObject("Quiet");
  // Kept inactive until the component is set up, so that playAutomatically is already off when the
  // object first becomes active.
  quiet->SetActive(false);
  run->rt.CreateGameObject("Shine")->transform().SetParent(&quiet->transform());
  auto* still = quiet->AddComponent<Animation>();
  still->clips = animation->clips;
  still->playAutomatically = false;
  quiet->SetActive(true);
  run->Frames(3);
  EXPECT_FALSE(still->IsPlaying());
  EXPECT_TRUE(still->HasClip("pop"));
  EXPECT_EQ(ctx.ErrorCount(), 0) << ctx.Joined();
}

// A clip that drives one axis of a rotation leaves the other two at the angles the
// object had when bound; one that drives all three sets them all.
TEST_F(AnimationComponentTest, UndrivenAxesOfARotationKeepTheirRestAngles) {
  files.Write("anim/roll.json", R"({"type": "AnimationClip", "length": 1,
    "curves": [{"path": "Wheel", "property": "rotation.y", "keys": [[0, 0, 90, 90], [1, 90, 90, 90]]}]})");
  files.Write("anim/tumble.json", R"({"type": "AnimationClip", "length": 1,
    "curves": [{"path": "Wheel", "property": "rotation.x", "keys": [[0, 10, 0, 0], [1, 10, 0, 0]]},
               {"path": "Wheel", "property": "rotation.y", "keys": [[0, 20, 0, 0], [1, 20, 0, 0]]},
               {"path": "Wheel", "property": "rotation.z", "keys": [[0, 30, 0, 0], [1, 30, 0, 0]]}]})");
  files.Write("templates/cart.json", R"({"root": {"name": "Cart", "components": [
      {"type": "Animation", "fields": {"clips": ["@anim/roll", "@anim/tumble"]}}],
    "children": [{"name": "Wheel", "rotation": [30, 0, 50]}]}})");
  // Emptied first because make_unique alone would build the second runtime while the first still
  // lives.
  run.reset();  // a runtime indexes its assets as it starts
  run = std::make_unique<palvo_test::TestRuntime>(RuntimeOptions{files.Root(), {}, 1});
  GameObject* cart = run->rt.Instantiate(*run->rt.Assets().LoadTemplate("templates/cart"));
  ASSERT_NE(cart, nullptr);
  Transform* wheel = cart->transform().Find("Wheel");
  run->Frames(30);  // half a second: y at 45
  auto facing = [&](glm::vec3 euler) { return std::abs(glm::dot(wheel->localRotation(), EulerDegrees(euler))); };
  // Only y is driven, 90 degrees a second for half a second; x and z are still the template's 30
  // and 50.
  EXPECT_NEAR(facing({30, 45, 50}), 1, 1e-4);
  ASSERT_TRUE(cart->GetComponent<Animation>()->Play("tumble"));
  run->Frames(3);
  // The keys of "tumble" hold constant angles, so the number of frames doesn't matter; nothing of
  // the rest pose or of "roll" may remain.
  EXPECT_NEAR(facing({10, 20, 30}), 1, 1e-4);
}

}  // namespace
