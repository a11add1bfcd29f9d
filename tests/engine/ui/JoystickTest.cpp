/*
 * Drives an on-screen stick with simulated fingers and checks the value, handle and visibility
 * that result. The fixture builds a full-canvas touch area holding a background and a handle,
 * wires them to the stick, and only then activates it. A value is the finger's offset from the
 * stick's centre divided by the 75 pixel radius, with y turned over because window y grows
 * downwards while up reads as positive. The tests cover the floating and fixed modes, timing
 * against physics steps, several fingers, and the ways a press can end.
 */
#include <gtest/gtest.h>

#include "engine/ui/Joystick.h"
#include "support/UiTestScene.h"

namespace {

using namespace engine;
using palvo_test::UiTestScene;

// Reads the stick in its physics step, as the player does.
class FixedReader : public Behaviour {
 public:
  static void Describe(TypeBuilder<FixedReader>& t) { t.Base<Behaviour>(); }
  void FixedUpdate() override {
    // The reference is resolved at each physics step, and the last value is kept if it yields no
    // stick.
    if (Joystick* j = joystick.Get()) seen = j->Direction();
  }
  Ref<Joystick> joystick;
  // Outside the -1 to 1 range of the stick, so a reader that never ran cannot be taken for one
  // that read a value.
  glm::vec2 seen{-9.f};
};

class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* canvas = s.Canvas();
    area = s.Element(canvas, "JoystickArea", {0, 0}, {0, 0}, {0, 0}, {1, 1});
    area->SetActive(false);  // wakes with its references set, as a loaded one does
    // Fully transparent but still a raycast target; it lets the stretched area catch presses
    // without being seen.
    area->AddComponent<UiImage>()->color = {0, 0, 0, 0};
    // 300 canvas units across: a radius of 150 units, 75 window pixels at 540 x 960.
    GameObject* bg = s.Element(area, "Background", {0, 0}, {300, 300});
    GameObject* handle = s.Element(bg, "Handle", {0, 0}, {100, 100});
    joystick = area->AddComponent<Joystick>();
    joystick->background = bg->GetComponent<RectTransform>();
    joystick->handle = handle->GetComponent<RectTransform>();
    area->SetActive(true);
    s.t.Frames(1);
  }
  void ExpectValue(glm::vec2 v, const std::string& what) {
    EXPECT_NEAR(joystick->Horizontal(), v.x, 1e-3f) << what;
    EXPECT_NEAR(joystick->Vertical(), v.y, 1e-3f) << what;
  }

  UiTestScene s;
  GameObject* area = nullptr;
  Joystick* joystick = nullptr;
  // Away from the window's centre, where the background is laid out, so a floating stick has to
  // move to get here.
  const glm::vec2 press{200, 600};
};

TEST_F(JoystickTest, FloatsToThePressAndClampsTheHandleToItsRadius) {
  EXPECT_FALSE(joystick->background->gameObject().activeSelf()) << "hidden until pressed";
  s.Down(press);
  ASSERT_TRUE(joystick->IsHeld());
  EXPECT_TRUE(joystick->background->gameObject().activeSelf());
  const glm::vec2 c = joystick->background->GetScreenCenter();
  EXPECT_NEAR(c.x, press.x, 1e-3f);
  EXPECT_NEAR(c.y, press.y, 1e-3f);
  ExpectValue({0, 0}, "a floating stick reads zero where it was pressed");

  struct Case {
    glm::vec2 offset;  // window pixels from the press
    glm::vec2 value;
  };
  // A diagonal offset of d on both axes has a length of 75 pixels: 75 / 1.4142 = 53.03 each way.
  const float d = 75.f / std::sqrt(2.f);
  const Case cases[] = {
      {{37.5f, 0}, {0.5f, 0}},                  // inside
      {{75, 0}, {1, 0}},                        // at the radius
      {{300, 0}, {1, 0}},                       // beyond: clamped
      {{0, -75}, {0, 1}},                       // up on screen is +y
      {{-d, d}, {-0.7071f, -0.7071f}},          // at the radius, diagonally
      {{-100, 100}, {-0.7071f, -0.7071f}},      // beyond, diagonally
  };
  // All cases are moves of one press, so each value must come from the offset to the press point
  // and not add up from the move before.
  for (const Case& k : cases) {
    s.Move(press + k.offset);
    ExpectValue(k.value, "offset " + std::to_string(k.offset.x) + "," + std::to_string(k.offset.y));
    const glm::vec2 h = joystick->handle->anchoredPosition;
    EXPECT_LE(glm::length(h), 150.f + 1e-3f) << "the handle stays within the radius";
    // The handle moves in canvas units: an offset of 37.5 pixels reads 0.5 and puts the handle at
    // 0.5 * 150 = 75 units.
    EXPECT_NEAR(h.x, k.value.x * 150.f, 1e-2f);
  }
  s.Up(press);
  EXPECT_FALSE(joystick->IsHeld());
  ExpectValue({0, 0}, "released on lift");
  EXPECT_EQ(joystick->handle->anchoredPosition, glm::vec2(0, 0));
  EXPECT_FALSE(joystick->background->gameObject().activeSelf());
}

TEST_F(JoystickTest, PhysicsStepsOfTheMoveFrameSeeTheNewValue) {
  auto* reader = s.t.rt.CreateGameObject("Player")->AddComponent<FixedReader>();
  reader->joystick = joystick;
  s.Down(press);
  // Handed to the input without stepping a frame, so the Tick below has to deliver the move before
  // it runs the physics step. If the stick were updated after physics, the reader would see (0,
  // 0).
  s.t.rt.GetInput().PointerMove(0, press + glm::vec2(75, 0));
  s.t.rt.Tick(0.02);  // exactly one physics step in this frame
  EXPECT_EQ(reader->seen, glm::vec2(1, 0));
}

TEST_F(JoystickTest, APressThatMovesInItsFirstFrameCountsAtOnce) {
  // Both events fall into one frame. The centre has to come from the down position; taking the
  // latest position instead would put the stick under the finger and read zero.
  s.Step([&] {
    s.t.rt.GetInput().PointerDown(0, press);
    s.t.rt.GetInput().PointerMove(0, press + glm::vec2(0, 75));
  });
  ExpectValue({0, -1}, "centred where the finger went down, following where it is");
}

TEST_F(JoystickTest, FollowsOnlyTheFingerThatPressedIt) {
  s.Down(press, 1);
  s.Move(press + glm::vec2(37.5f, 0), 1);
  s.Down({400, 300}, 2);
  s.Move({100, 100}, 2);
  // 37.5 pixels over the radius of 75 gives 0.5, still finger 1's value after finger 2 has pressed
  // and moved.
  ExpectValue({0.5f, 0}, "a second finger neither moves nor takes the stick");
  EXPECT_EQ(joystick->PointerId(), 1);
  s.Up({100, 100}, 2);
  EXPECT_TRUE(joystick->IsHeld()) << "the other finger's lift does not release it";
  s.Up(press, 1);
  EXPECT_FALSE(joystick->IsHeld());
  s.Move({120, 120}, 2);  // finger 2 is up; a hover moves nothing
  ExpectValue({0, 0}, "");
}

TEST_F(JoystickTest, LetsGoOnEveryWayAFingerCanBeLost) {
  struct Case {
    const char* what;
    // Ends the press in one particular way. The last three cases step no frame, so the stick has
    // to let go within the call itself.
    std::function<void(UiTestScene&, Joystick&)> lose;
  };
  const Case cases[] = {
      {"cancel", [](UiTestScene& scene, Joystick&) { scene.Step([&] { scene.t.rt.GetInput().PointerCancel(0); }); }},
      {"window focus lost", [](UiTestScene& scene, Joystick&) { scene.Step([&] { scene.t.rt.GetInput().FocusLost(); }); }},
      {"app paused", [](UiTestScene& scene, Joystick&) { scene.t.rt.SendApplicationPause(true); }},
      {"component disabled", [](UiTestScene&, Joystick& j) { j.SetEnabled(false); }},
      {"object deactivated", [](UiTestScene&, Joystick& j) { j.gameObject().SetActive(false); }},
  };
  for (const Case& c : cases) {
    // The last two cases switch the component or its object off; both are switched on again so
    // that each case starts from a working stick.
    joystick->gameObject().SetActive(true);
    joystick->SetEnabled(true);
    s.Down(press);
    s.Move(press + glm::vec2(60, 0));
    ASSERT_TRUE(joystick->IsHeld()) << c.what;
    c.lose(s, *joystick);
    EXPECT_FALSE(joystick->IsHeld()) << c.what;
    ExpectValue({0, 0}, c.what);
    // The finger may still be down as far as the input knows, so its late lift and a further move
    // must not bring the stick back to life.
    s.Up(press + glm::vec2(60, 0));  // whatever is left of the touch
    s.Move(press + glm::vec2(-60, 0));
    ExpectValue({0, 0}, std::string(c.what) + ": nothing afterwards");
  }
}

TEST_F(JoystickTest, FixedModeCountsThePressAndTheDeadZoneCutsSmallValues) {
  joystick->mode = JoystickMode::Fixed;
  joystick->Release();
  // Read after the switch to fixed mode, since the offsets below are measured from where the
  // background stays and not from the press.
  const glm::vec2 c = joystick->background->GetScreenCenter();
  s.Down(c + glm::vec2(37.5f, 0));
  ExpectValue({0.5f, 0}, "the press itself is input");
  joystick->deadZone = 0.2f;
  s.Move(c + glm::vec2(7.5f, 0));
  ExpectValue({0, 0}, "0.1 is inside the dead zone");
  s.Move(c + glm::vec2(22.5f, 0));
  // 22.5 / 75 = 0.3 is returned as it is. The dead zone cuts values but does not rescale the rest,
  // which would give (0.3 - 0.2) / 0.8 = 0.125.
  ExpectValue({0.3f, 0}, "");
  joystick->axisOptions = AxisOptions::Horizontal;
  // 30 pixels up would read 0.4 on the vertical axis, which this option drops without changing the
  // horizontal value.
  s.Move(c + glm::vec2(22.5f, -30));
  ExpectValue({0.3f, 0}, "horizontal only");
  s.Up(c);
  EXPECT_TRUE(joystick->background->gameObject().activeSelf()) << "a fixed stick stays on screen";
}

}  // namespace
