/*
 * Runs Animator components inside a complete test runtime, with clips, controllers and templates
 * written as JSON files to an asset folder. The fixture writes the door's files first, and the
 * runtime is made over that folder when a test first needs it, so tests can add files and
 * component types before then. A test spawns a template, steps whole frames and reads back
 * positions, active flags, component fields and the log. Expected positions are mostly a frame
 * count times the frame length, because the door's panel moves one unit per second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/setup/EngineTypes.h"
#include "support/TestRuntime.h"
#include "tests/engine/anim/AssetFolder.h"

namespace {

using namespace engine;

// A door that slides its panel open (x = t over 0.51 s), shows its badge from 0.41 s,
// then rests open (x = 2) in a looping state. "Closed" is an instant pose.
constexpr const char* kDoorOpen = R"({"type": "AnimationClip", "length": 0.51, "curves": [
  {"path": "Panel", "property": "position.x", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]},
  {"path": "Panel/Badge", "property": "active", "keys": [[0, 0], [0.41, 0], [0.41, 1]]}]})";
// The resting x of 2 is far from the 0.51 at which Open ends, so the panel's position alone shows
// which state is driving it.
constexpr const char* kDoorOpened = R"({"type": "AnimationClip", "length": 1, "loop": true,
  "curves": [{"path": "Panel", "property": "position.x", "keys": [[0, 2]]}]})";
constexpr const char* kDoorController = R"({"type": "AnimatorController", "default": "Open", "states": [
  {"name": "Open", "clip": "anim/door_open", "next": "Opened"},
  {"name": "Opened", "clip": "anim/door_opened"},
  {"name": "Closed", "clip": {"length": 0, "curves": [{"path": "Panel", "property": "position.x", "keys": [[0, -1]]}]}}]})";
// The badge starts inactive, so finding it active later proves that the clip's "active" curve
// switched it on.
constexpr const char* kDoorTemplate = R"({"root": {"name": "Door",
  "components": [{"type": "Animator", "fields": {"controller": "@anim/door_controller"}}],
  "children": [{"name": "Panel", "children": [{"name": "Badge", "active": false}]}]}})";

// After n frames in Open the panel stands at n * kFrame: 24 frames give 0.4.
constexpr float kFrame = 1.0f / 60.0f;

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    RegisterEngineTypes();
    files.Write("anim/door_open.json", kDoorOpen);
    files.Write("anim/door_opened.json", kDoorOpened);
    files.Write("anim/door_controller.json", kDoorController);
    files.Write("templates/door.json", kDoorTemplate);
  }

  // The runtime is made on the first call and kept for the rest of the test. Files and types a
  // test needs should be in place before that.
  palvo_test::TestRuntime& Run() {
    if (!run_) run_ = std::make_unique<palvo_test::TestRuntime>(RuntimeOptions{files.Root(), {}, 1});
    return *run_;
  }
  // The loaded template serves as a source that is copied, so two calls give two separate doors. A
  // failed load is recorded but does not end the test; the caller gets a null pointer.
  GameObject* Spawn(const std::string& templ) {
    GameObject* source = Run().rt.Assets().LoadTemplate(templ);
    EXPECT_NE(source, nullptr) << templ;
    return source ? Run().rt.Instantiate(*source) : nullptr;
  }
  // Expects an object with a Panel child, as the Find result is used without a check.
  static float PanelX(GameObject* door) { return door->transform().Find("Panel")->localPosition().x; }
  // The path goes through Panel, and the badge is found even while it is inactive.
  static GameObject& Badge(GameObject* door) { return door->transform().Find("Panel/Badge")->gameObject(); }
  // Counts error entries containing the text, which lets a test tell a message logged once from
  // one repeated frame after frame.
  size_t ErrorsContaining(const std::string& fragment) {
    size_t n = 0;
    for (const LogEntry& e : Run().rt.GetLog().Memory().Entries())
      if (e.level == LogLevel::Error && e.text.find(fragment) != std::string::npos) ++n;
    return n;
  }

  // Members are destroyed in reverse order, so the folder declared first outlives the runtime that
  // reads from it.
  palvo_test::AssetFolder files;
  std::unique_ptr<palvo_test::TestRuntime> run_;
};

TEST_F(AnimatorTest, MovesAChildTogglesItsActiveFlagAndEntersTheNextStateOnTime) {
  GameObject* door = Spawn("templates/door");
  ASSERT_NE(door, nullptr);
  auto* animator = door->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  // The default state is current right after spawning, before any frame has run.
  EXPECT_EQ(animator->CurrentStateName(), "Open");

  Run().Frames(24);  // 0.40 s: before the badge's step
  EXPECT_NEAR(PanelX(door), 24 * kFrame, 1e-4);
  EXPECT_FALSE(Badge(door).activeSelf());
  Run().Frames(1);  // 0.417 s
  EXPECT_TRUE(Badge(door).activeSelf());
  Run().Frames(5);  // 0.50 s: still opening
  EXPECT_EQ(animator->CurrentStateName(), "Open");
  EXPECT_NEAR(PanelX(door), 30 * kFrame, 1e-4);
  EXPECT_NEAR(animator->GetCurrentNormalizedTime(), 0.5f / 0.51f, 1e-3);
  // 31 frames make 0.5167 s, which is 0.0067 s beyond the clip. Opened writes its pose in the same
  // frame, so the panel never rests at the end of Open for a frame.
  Run().Frames(1);  // 0.517 s: the 0.51 s clip ended into "Opened" within this frame
  EXPECT_EQ(animator->CurrentStateName(), "Opened");
  EXPECT_FLOAT_EQ(PanelX(door), 2);
  EXPECT_TRUE(Badge(door).activeSelf());  // no curve of "Opened" drives it
}

// Animators advance after Update and before LateUpdate, so a late step sees this
// frame's pose and an update the previous one.
class PoseWatcher : public Behaviour {
 public:
  static void Describe(TypeBuilder<PoseWatcher>& t) { t.Base<Behaviour>(); }
  void Update() override { updateSaw.push_back(transform().Find("Panel")->localPosition().x); }
  void LateUpdate() override { lateSaw.push_back(transform().Find("Panel")->localPosition().x); }
  // Each frame adds one entry to both lists, so index 2 is what was seen in the third frame.
  std::vector<float> updateSaw, lateSaw;
};

TEST_F(AnimatorTest, AdvancesBetweenUpdateAndLateUpdateWithScaledTime) {
  GameObject* door = Spawn("templates/door");
  auto* watcher = door->AddComponent<PoseWatcher>();
  Run().Frames(3);
  ASSERT_EQ(watcher->lateSaw.size(), 3u);
  EXPECT_NEAR(watcher->lateSaw[2], 3 * kFrame, 1e-5);
  EXPECT_NEAR(watcher->updateSaw[2], 2 * kFrame, 1e-5);

  Time::SetTimeScale(0.5f);
  // At half scale these two frames add one frame's worth of time: 3 + 1 = 4.
  Run().Frames(2);
  EXPECT_NEAR(PanelX(door), 4 * kFrame, 1e-5);
  // The scale is set through a static call, so it is put back to 1 rather than left at half.
  Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, UnknownStateOrLayerLogsAndChangesNothing) {
  GameObject* door = Spawn("templates/door");
  auto* animator = door->GetComponent<Animator>();
  Run().Frames(6);
  // This Play returns nothing to the caller; a refusal shows up as an error in the log that names
  // the object and the state asked for.
  animator->Play("Ajar");
  EXPECT_TRUE(Run().Logged(LogLevel::Error, "Animator on Door: Play(\"Ajar\"): no state named \"Ajar\""));
  // Opened does exist, but on layer 0. Asking for it on layer 1 fails instead of falling back to
  // the layer that has it.
  animator->Play("Opened", 1, 0.0f);
  EXPECT_TRUE(Run().Logged(LogLevel::Error, "Animator on Door: Play(\"Opened\"): there is no layer 1"));
  EXPECT_EQ(animator->CurrentStateName(), "Open");
  Run().Frames(6);  // not restarted: 12 frames into "Open"
  EXPECT_NEAR(PanelX(door), 12 * kFrame, 1e-4);
  EXPECT_TRUE(animator->HasState("Closed"));
  EXPECT_FALSE(animator->HasState("Ajar"));

  // Layer -1 means "the layer that has it", which is layer 0.
  animator->Play("Open", -1, 0.5f);
  Run().Frames(1);
  // Half of the 0.51 s clip is 0.255 s, and the frame that follows adds its own length.
  EXPECT_NEAR(PanelX(door), 0.255f + kFrame, 1e-4);

  GameObject* bare = Run().rt.CreateGameObject("Bare");
  // An animator without a controller can still be called: it logs an error and its state name
  // stays empty.
  bare->AddComponent<Animator>()->Play("Open");
  EXPECT_TRUE(Run().Logged(LogLevel::Error, "Animator on Bare: Play(\"Open\"): no controller"));
  EXPECT_EQ(bare->GetComponent<Animator>()->CurrentStateName(), "");
}

// Data, animation events and the drive protocol reach the animator by operation name.
TEST_F(AnimatorTest, PlayAndSetSpeedAreOperations) {
  GameObject* door = Spawn("templates/door");
  auto* animator = door->GetComponent<Animator>();
  const TypeInfo& type = animator->GetType();
  SimpleReadContext ctx;
  // The operation is looked up by name and argument count, which picks the one-argument Play among
  // its forms. Problems in converting or calling are gathered in ctx, checked once after the three
  // calls.
  type.FindMethod("Play", 1)->invoke(animator, {"Closed"}, ctx);
  EXPECT_EQ(animator->CurrentStateName(), "Closed");
  type.FindMethod("Play", 1)->invoke(animator, {"Open"}, ctx);
  type.FindMethod("SetSpeed", 1)->invoke(animator, {0.5}, ctx);
  EXPECT_EQ(ctx.ErrorCount(), 0) << ctx.Joined();
  EXPECT_FLOAT_EQ(animator->speed(), 0.5f);
  // Twelve frames at half speed move the panel as far as six at full speed.
  Run().Frames(12);
  EXPECT_NEAR(PanelX(door), 6 * kFrame, 1e-4);
  animator->SetSpeed(-3);  // no reverse play: held still
  Run().Frames(6);
  EXPECT_NEAR(PanelX(door), 6 * kFrame, 1e-4);
}

TEST_F(AnimatorTest, HugeSpeedOnALoopSaturatesItsPassCount) {
  GameObject* door = Spawn("templates/door");
  auto* animator = door->GetComponent<Animator>();
  animator->Play("Opened");
  // One frame at this speed is about 3e38 / 60 = 5e36 passes of the 1 s clip. The count has to
  // stop at a limit, as converting such a float to an int is undefined.
  animator->SetSpeed(3e38f);  // more passes per frame than an int holds
  Run().Frames(3);
  EXPECT_GE(animator->GetCurrentNormalizedTime(), 1e9f);
  EXPECT_EQ(animator->CurrentStateName(), "Opened");
}

TEST_F(AnimatorTest, DisablingStopsItAndEnablingRestartsTheDefaultState) {
  GameObject* door = Spawn("templates/door");
  auto* animator = door->GetComponent<Animator>();
  auto* module = Run().rt.GetModule<AnimationModule>();
  ASSERT_NE(module, nullptr);
  Run().Frames(12);
  animator->SetEnabled(false);
  // A disabled animator leaves the module's list at once, without waiting for the next step.
  EXPECT_EQ(std::count(module->Animators().begin(), module->Animators().end(), animator), 0);
  Run().Frames(30);
  // The object keeps its last pose: disabling does not reset the panel.
  EXPECT_NEAR(PanelX(door), 12 * kFrame, 1e-4);
  EXPECT_FALSE(Badge(door).activeSelf());

  animator->SetEnabled(true);
  // Six frames after enabling, the panel is at 6 frames and not 18, so Open began again from 0.
  Run().Frames(6);
  EXPECT_EQ(animator->CurrentStateName(), "Open");
  EXPECT_NEAR(PanelX(door), 6 * kFrame, 1e-4);

  // Deactivating the object stops it too; a state asked for meanwhile is where it wakes.
  door->SetActive(false);
  // Play on an inactive object changes the state but writes no pose, so the panel stays where it
  // was. On waking, the requested Closed takes the place of the default state.
  animator->Play("Closed");
  Run().Frames(3);
  EXPECT_NEAR(PanelX(door), 6 * kFrame, 1e-4);
  door->SetActive(true);
  EXPECT_EQ(animator->CurrentStateName(), "Closed");
  Run().Frames(1);
  EXPECT_FLOAT_EQ(PanelX(door), -1);

  // Kept state: a re-enabled animator goes on where it stopped.
  animator->keepStateOnDisable = true;
  animator->Play("Open");
  Run().Frames(6);
  animator->SetEnabled(false);
  Run().Frames(6);
  animator->SetEnabled(true);
  Run().Frames(6);
  // Six frames before the pause and six after it make 12; the six spent disabled do not count.
  EXPECT_NEAR(PanelX(door), 12 * kFrame, 1e-4);
}

TEST_F(AnimatorTest, CloneKeepsItsControllerAndRunsItsOwnStateMachine) {
  GameObject* first = Spawn("templates/door");
  Run().Frames(10);
  // The copy is taken 10 frames into Open, yet its own playback begins at 0.
  GameObject* copy = Instantiate(*first);
  auto* a = first->GetComponent<Animator>();
  auto* b = copy->GetComponent<Animator>();
  ASSERT_NE(b, nullptr);
  // The controller is shared between the two, while the state, the clock and the driven children
  // belong to each animator.
  EXPECT_EQ(b->controller.Get(), a->controller.Get());
  EXPECT_EQ(b->CurrentStateName(), "Open");
  Run().Frames(10);
  EXPECT_NEAR(PanelX(first), 20 * kFrame, 1e-4);
  EXPECT_NEAR(PanelX(copy), 10 * kFrame, 1e-4);  // its own clock, from its own wake

  b->Play("Closed");
  Run().Frames(1);
  EXPECT_FLOAT_EQ(PanelX(copy), -1);
  EXPECT_NEAR(PanelX(first), 21 * kFrame, 1e-4);
  Run().Frames(20);  // the copy's badge is its own: the copy never reached 0.41 s of "Open"
  EXPECT_TRUE(Badge(first).activeSelf());
  EXPECT_FALSE(Badge(copy).activeSelf());
  // The first door has run 10 + 10 + 1 + 20 = 41 frames, about 0.683 s, and so is past the 0.51 s
  // of Open.
  EXPECT_EQ(a->CurrentStateName(), "Opened");
}

class Waker : public Behaviour {
 public:
  static void Describe(TypeBuilder<Waker>& t) {
    // The names given here are what makes WakeOther reachable from a clip's event, which knows the
    // operation by its text name.
    t.Base<Behaviour>();
    t.Field("other", &Waker::other);
    t.Method("WakeOther", &Waker::WakeOther);
  }
  // Needs other to be set beforehand; the test does so before the first frame.
  void WakeOther() { other->SetActive(true); }
  Ref<GameObject> other;
};

// The step walks a list that its own writes and events change: an animator that switches
// its object off leaves at once, one switched on by an event joins on the next frame.
TEST_F(AnimatorTest, AnimatorsSwitchedOnAndOffDuringTheStep) {
  TypeOf<Waker>();
  // The curve has no path, so it drives the animated object itself: active until 0.1 s and
  // inactive from then on. The event at 0.055 s falls within the fourth frame.
  files.Write("anim/blink.json", R"({"type": "AnimatorController", "states": [{"name": "Blink", "clip": {
    "length": 1, "curves": [{"property": "active", "keys": [[0, 1], [0.1, 1], [0.1, 0]]}],
    "events": [{"time": 0.055, "function": "WakeOther"}]}}]})");
  // The blinker comes first on purpose. When it drops out of the list in the middle of a step, the
  // animators behind it must not be skipped.
  GameObject* blinker = Run().rt.CreateGameObject("Blinker");
  auto* waker = blinker->AddComponent<Waker>();
  blinker->AddComponent<Animator>()->controller = Run().rt.Assets().Load<AnimatorControllerAsset>("anim/blink");
  GameObject* steady = Spawn("templates/door");
  GameObject* late = Spawn("templates/door");
  late->SetActive(false);
  waker->other = late;
  auto* module = Run().rt.GetModule<AnimationModule>();

  Run().Frames(4);  // 0.067 s: the event switched "late" on during the step
  EXPECT_TRUE(late->activeSelf());
  // The late door is awake but was not stepped in the frame that woke it, so its panel has not
  // moved.
  EXPECT_FLOAT_EQ(PanelX(late), 0);
  Run().Frames(1);
  EXPECT_NEAR(PanelX(late), kFrame, 1e-5);
  Run().Frames(2);  // 0.117 s: the blinker switched itself off; the animators after it still ran
  EXPECT_FALSE(blinker->activeSelf());
  EXPECT_NEAR(PanelX(steady), 7 * kFrame, 1e-4);
  // Frames 5, 6 and 7 are the three that the late door has run.
  EXPECT_NEAR(PanelX(late), 3 * kFrame, 1e-4);
  const std::vector<Animator*> live(module->Animators().begin(), module->Animators().end());
  // The blinker is gone and the others keep the order in which they joined.
  EXPECT_EQ(live, (std::vector<Animator*>{steady->GetComponent<Animator>(), late->GetComponent<Animator>()}));
}

// A component whose fields the clips below animate.
class Gauge : public Behaviour {
 public:
  static void Describe(TypeBuilder<Gauge>& t) {
    // The component offers a number, a vector, a flag, a string, a value behind a setter and a
    // run-time field, so that the clip below meets both kinds that bind and kinds that do not.
    t.Base<Behaviour>();
    t.Field("level", &Gauge::level);
    t.Field("tint", &Gauge::tint);
    t.Field("lit", &Gauge::lit);
    t.Field("label", &Gauge::label);
    t.Property("volume", &Gauge::volume, &Gauge::SetVolume);
    t.Field("reading", &Gauge::reading).RunTime();
  }
  float volume() const { return volume_; }
  // Clamping shows that a write went through the setter, and the counter shows how often.
  void SetVolume(float v) {
    volume_ = std::min(v, 1.0f);
    ++volumeSets;
  }
  float level = 0;
  float reading = 0;  // run-time state: no clip may drive it
  glm::vec4 tint{0.2f, 0.4f, 0.6f, 1.0f};
  bool lit = false;
  std::string label;
  int volumeSets = 0;

 private:
  float volume_ = 0;
};

TEST_F(AnimatorTest, AnimatesReflectedFieldsAndLogsEachUnboundCurveOnce) {
  // Called for its effect of registering the type, which has to happen before the template names
  // Gauge.
  TypeOf<Gauge>();
  // Of these 11 curves the first four bind: level, the alpha of tint, lit and volume. The
  // remaining seven each fail for a different reason, listed with their messages further down.
  files.Write("anim/gauge.json", R"({"type": "AnimatorController", "states": [{"name": "Pulse", "clip": {
    "length": 1, "loop": false, "curves": [
      {"property": "Gauge.level", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]},
      {"property": "Gauge.tint.a", "keys": [[0, 1, -1, -1], [1, 0, -1, -1]]},
      {"property": "Gauge.lit", "keys": [[0, 0], [0.3, 0], [0.3, 1]]},
      {"property": "Gauge.volume", "keys": [[0, 3]]},
      {"path": "Ghost", "property": "position.x", "keys": [[0, 1]]},
      {"property": "Gauge.nope", "keys": [[0, 1]]},
      {"property": "Lamp.alpha", "keys": [[0, 1]]},
      {"property": "Gauge.label", "keys": [[0, 1]]},
      {"property": "Gauge.tint", "keys": [[0, 1]]},
      {"property": "Gauge.level.x", "keys": [[0, 1]]},
      {"property": "Gauge.reading", "keys": [[0, 5]]}]}}]})");
  files.Write("templates/gauge.json", R"({"root": {"name": "Dial", "components": [
    {"type": "Gauge"}, {"type": "Animator", "fields": {"controller": "@anim/gauge"}}]}})");
  GameObject* dial = Spawn("templates/gauge");
  auto* gauge = dial->GetComponent<Gauge>();
  // Binding is done by the time Spawn returns, before a frame has run.
  EXPECT_EQ(dial->GetComponent<Animator>()->Bindings().BoundCurveCount(0), 4u);
  // The count so far is taken away later, so setter calls made during setup do not matter.
  const int setsBefore = gauge->volumeSets;

  Run().Frames(15);
  EXPECT_NEAR(gauge->level, 0.25f, 1e-4);
  // After 0.25 s, alpha has fallen from 1 at one unit per second, to 0.75.
  EXPECT_NEAR(gauge->tint.a, 0.75f, 1e-4);
  EXPECT_FALSE(gauge->lit);
  EXPECT_FLOAT_EQ(gauge->volume(), 1);  // written through its setter, which clamps
  // The setter runs once per frame even though the curve's value never changes.
  EXPECT_EQ(gauge->volumeSets - setsBefore, 15);
  gauge->tint.r = 0.9f;  // channels no curve drives are the game's to change
  Run().Frames(15);
  EXPECT_NEAR(gauge->level, 0.5f, 1e-4);
  EXPECT_TRUE(gauge->lit);
  // Comparing against the gauge's own alpha leaves red, green and blue under test: the red set by
  // hand must survive 15 frames of writes to alpha.
  EXPECT_EQ(gauge->tint, glm::vec4(0.9f, 0.4f, 0.6f, gauge->tint.a));
  EXPECT_NEAR(gauge->tint.a, 0.5f, 1e-4);
  EXPECT_EQ(gauge->reading, 0.0f);

  // The number in brackets is the curve's position in the clip. A channel may be reported by its
  // other letter: the curve written as Gauge.level.x appears as Gauge.level.r.
  const char* unbound[] = {
      "curves[4] (Ghost: position.x): Dial has no child \"Ghost\"",
      "curves[5] (Gauge.nope): Gauge has no field nope",
      "curves[6] (Lamp.alpha): no component type Lamp is registered",
      "curves[7] (Gauge.label): Gauge.label is a string, not a number or a flag",
      "curves[8] (Gauge.tint): Gauge.tint is a Vector4; name one channel",
      "curves[9] (Gauge.level.r): Gauge.level is a float, which has no channels",
      "curves[10] (Gauge.reading): Gauge.reading is run-time state: the game sets it, a clip cannot",
  };
  for (const char* message : unbound) EXPECT_EQ(ErrorsContaining(message), 1u) << message;
  // The total equals the number of messages listed, so no bound curve logged an error as well.
  EXPECT_EQ(ErrorsContaining("Animator on Dial: clip \"Pulse\""), std::size(unbound));
}

// Receivers of animation events, on the animated object.
class Bell : public Behaviour {
 public:
  static void Describe(TypeBuilder<Bell>& t) {
    t.Base<Behaviour>();
    t.Method("Ring", &Bell::Ring);
    t.Method("Tick", &Bell::Tick);
  }
  // The frame number is stored with the argument, so the test can check when the event arrived as
  // well as what it carried.
  void Ring(int strokes) { rings.push_back({Time::frameCount(), strokes}); }
  void Tick() { ticks.push_back(Time::frameCount()); }
  std::vector<std::pair<int, int>> rings;
  std::vector<int> ticks;
};

class Echo : public Behaviour {
 public:
  static void Describe(TypeBuilder<Echo>& t) {
    t.Base<Behaviour>();
    // Shares the name Ring with Bell, so one event has to reach two components on the same object.
    t.Method("Ring", &Echo::Ring);
  }
  void Ring(int strokes) { heard.push_back(strokes); }
  std::vector<int> heard;
};

TEST_F(AnimatorTest, EventsCallOperationsOnEveryComponentOnceAtTheFrameThatPassesThem) {
  TypeOf<Bell>();
  TypeOf<Echo>();
  // An event with an argument calls a one-argument operation, and one without calls an operation
  // that takes none. Nobody matches nothing and stands for a missing receiver.
  files.Write("anim/bell.json", R"({"type": "AnimatorController", "states": [
    {"name": "Ringing", "clip": {"length": 0.5, "loop": true, "events": [
      {"time": 0.26, "function": "Ring", "argument": 7},
      {"time": 0.26, "function": "Tick"},
      {"time": 0.3, "function": "Nobody"}]}},
    {"name": "Last", "clip": {"length": 1, "events": [{"time": 0.11, "function": "Play", "argument": "Rest"}]}},
    {"name": "Rest", "clip": {"length": 1}}]})");
  files.Write("templates/bell.json", R"({"root": {"name": "Tower", "components": [
    {"type": "Bell"}, {"type": "Echo"}, {"type": "Animator", "fields": {"controller": "@anim/bell"}}]}})");
  GameObject* tower = Spawn("templates/bell");
  auto* bell = tower->GetComponent<Bell>();
  auto* echo = tower->GetComponent<Echo>();
  // Frame numbers are compared relative to this one, so the test does not depend on where the
  // count starts.
  const int start = Time::frameCount();

  Run().Frames(15);  // 0.25 s
  EXPECT_TRUE(bell->rings.empty());
  // 16 / 60 = 0.267 s is the first frame time beyond 0.26, so the calls carry frame start + 16.
  Run().Frames(1);  // 0.267 s passes 0.26
  ASSERT_EQ(bell->rings.size(), 1u);
  EXPECT_EQ(bell->rings[0], std::make_pair(start + 16, 7));
  EXPECT_EQ(echo->heard, std::vector<int>{7});
  EXPECT_EQ(bell->ticks, std::vector<int>{start + 16});
  // 60 frames make 1 s, two passes of the 0.5 s loop, with the events passed at 0.26 and 0.76.
  Run().Frames(44);  // two passes of the loop in all
  EXPECT_EQ(bell->rings.size(), 2u);
  EXPECT_EQ(echo->heard.size(), 2u);
  EXPECT_EQ(bell->ticks.size(), 2u);
  // Nobody is passed at 0.3 and again at 0.8, but the error is logged just the first time.
  EXPECT_EQ(ErrorsContaining("animation event \"Nobody\""), 1u);
  EXPECT_TRUE(Run().Logged(LogLevel::Error, "no component of Tower has an operation Nobody taking 0 arguments"));

  // An event may call the animator itself: "Play" reaches Animator.Play like any operation.
  auto* animator = tower->GetComponent<Animator>();
  animator->Play("Last");
  // Six frames are 0.1 s, short of the event at 0.11; the seventh reaches 0.117 s. The event's
  // argument "Rest" arrives as the state name.
  Run().Frames(6);
  EXPECT_EQ(animator->CurrentStateName(), "Last");
  Run().Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "Rest");
}

TEST_F(AnimatorTest, HumanoidBoneMapFindsChildrenByPath) {
  // A bone may be given by name or by number; 17 here stands for LeftHand. An empty path means the
  // animated object itself.
  files.Write("templates/hero.json", R"({"root": {"name": "Hero",
    "components": [{"type": "Animator", "fields": {"humanBones": [
      {"bone": "Hips", "path": ""}, {"bone": "Head", "path": "Body/Head"}, {"bone": 17, "path": "Body/Hand"},
      {"bone": "RightHand", "path": "Body/Gone"}]}}],
    "children": [{"name": "Body", "children": [{"name": "Head"}, {"name": "Hand"}]}]}})");
  GameObject* hero = Spawn("templates/hero");
  auto* animator = hero->GetComponent<Animator>();
  EXPECT_TRUE(animator->isHuman());
  EXPECT_EQ(animator->GetBoneTransform(HumanBone::Hips), &hero->transform());
  EXPECT_EQ(animator->GetBoneTransform(HumanBone::Head), hero->transform().Find("Body/Head"));
  EXPECT_EQ(animator->GetBoneTransform(HumanBone::LeftHand), hero->transform().Find("Body/Hand"));
  // A mapped bone whose path leads nowhere and a bone missing from the map both give null. The bad
  // path is not counted as an asset error either, as the last check shows.
  EXPECT_EQ(animator->GetBoneTransform(HumanBone::RightHand), nullptr);
  EXPECT_EQ(animator->GetBoneTransform(HumanBone::Jaw), nullptr);
  EXPECT_TRUE(Run().rt.Assets().Errors().empty());
}

}  // namespace
