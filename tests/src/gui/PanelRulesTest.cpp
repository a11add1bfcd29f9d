// The two panel rules on the shipped window and HUD animators, as a table: from which
// state a show or hide request plays what, and that a request never restarts a panel
// that is already on its way.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/ui/CanvasGroup.h"
#include "gui/PanelRules.h"
#include "support/UiTestScene.h"

namespace palvo_test {
namespace {

namespace Rules = Vantor::Casual::SDK::PanelRules;

enum class Rule { Window, Hud };

struct Case {
  Rule rule;
  const char* from;   // the state the panel is in when asked
  bool show;          // the request
  const char* plays;  // the state it then is in ("" = left alone)
};

// Gives names such as WindowShowFromIdleWindow. googletest wants them unique and made of letters,
// digits and underscores, so rule, request and start state all go in.
std::string CaseName(const Case& c) {
  return std::string(c.rule == Rule::Window ? "Window" : "Hud") + (c.show ? "Show" : "Hide") + "From" + c.from;
}
// googletest finds this by argument lookup and prints the name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << CaseName(c); }

class PanelRulesTest : public ::testing::TestWithParam<Case> {
 protected:
  // The animator sits on the root and the CanvasGroup on a child named Panel, so the child can be
  // switched off while the root and its animator stay active.
  engine::Animator* Panel(const char* controller) {
    engine::GameObject* canvas = scene.Canvas();
    engine::GameObject* root = scene.Element(canvas, "Window", {0, 0}, {400, 400});
    engine::GameObject* panel = scene.Element(root, "Panel", {0, 0}, {400, 400});
    panel->AddComponent<engine::CanvasGroup>();
    auto* a = root->AddComponent<engine::Animator>();
    a->controller = scene.t.rt.Assets().Load<engine::AnimatorControllerAsset>(controller);
    return a;
  }
  UiTestScene scene;
};

TEST_P(PanelRulesTest, PlaysOnlyWhatTheRuleAllows) {
  const Case& c = GetParam();
  engine::Animator* a = Panel(c.rule == Rule::Window ? "anim/gui_window_controller" : "anim/gui_hud_controller");
  ASSERT_NE(a->controller.Get(), nullptr);
  a->Play(c.from);
  scene.t.Frames(1);
  // Guards the setup: if the state had already run out into the next one within the frame, the
  // request would be tested from the wrong state.
  ASSERT_EQ(a->CurrentStateName(), c.from);
  const float before = a->GetCurrentNormalizedTime();
  if (c.rule == Rule::Window) Rules::Window(a, c.show);
  else Rules::Hud(a, c.show);
  // An empty string in plays means the panel must stay in the state it started in.
  const std::string expected = *c.plays ? c.plays : c.from;
  EXPECT_EQ(a->CurrentStateName(), expected);
  // The name alone would not reveal a restart of the same state, so the time must match too; no
  // frame runs in between, which allows an exact comparison.
  if (!*c.plays) {
    EXPECT_EQ(a->GetCurrentNormalizedTime(), before) << "a running panel is not restarted";
  }
}

// Two rules, three states and two requests give 12 rows. The rules differ only from IdleWindow:
// there a window can be shown but not hidden, a HUD group hidden but not shown.
INSTANTIATE_TEST_SUITE_P(
    Table, PanelRulesTest,
    ::testing::Values(
        // Windows rest hidden in IdleWindow.
        Case{Rule::Window, "IdleWindow", true, "ShowWindow"}, Case{Rule::Window, "ShowWindow", true, ""},
        Case{Rule::Window, "HideWindow", true, "ShowWindow"}, Case{Rule::Window, "IdleWindow", false, ""},
        Case{Rule::Window, "HideWindow", false, ""}, Case{Rule::Window, "ShowWindow", false, "HideWindow"},
        // HUD groups rest shown in IdleWindow.
        Case{Rule::Hud, "IdleWindow", true, ""}, Case{Rule::Hud, "ShowWindow", true, ""},
        Case{Rule::Hud, "HideWindow", true, "ShowWindow"}, Case{Rule::Hud, "IdleWindow", false, "HideWindow"},
        Case{Rule::Hud, "ShowWindow", false, "HideWindow"}, Case{Rule::Hud, "HideWindow", false, ""}),
    [](const auto& test) { return CaseName(test.param); });

TEST(PanelRulesSettle, WindowsAndHudGroupsComeToRestWhereTheRulesExpect) {
  UiTestScene scene;
  engine::GameObject* canvas = scene.Canvas();
  for (const char* controller : {"anim/gui_window_controller", "anim/gui_hud_controller"}) {
    engine::GameObject* root = scene.Element(canvas, controller, {0, 0}, {400, 400});
    engine::GameObject* panel = scene.Element(root, "Panel", {0, 0}, {400, 400});
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    auto* a = root->AddComponent<engine::Animator>();
    a->controller = scene.t.rt.Assets().Load<engine::AnimatorControllerAsset>(controller);
    // Told from the path: "window" occurs in anim/gui_window_controller but not in
    // anim/gui_hud_controller.
    const bool window = std::string(controller).find("window") != std::string::npos;
    scene.t.Frames(1);
    EXPECT_EQ(panel->activeSelf(), !window) << controller << ": a window rests hidden, a HUD group shown";
    // Leaves the rest state, which takes the opposite move for each kind; a second later the panel
    // must still be in the state played here.
    a->Play(window ? "ShowWindow" : "HideWindow");
    scene.t.Seconds(1);
    EXPECT_EQ(a->CurrentStateName(), window ? "ShowWindow" : "HideWindow") << "held";
    EXPECT_EQ(panel->activeSelf(), window);
    if (window) {
      EXPECT_FLOAT_EQ(group->alpha, 1.f);
      EXPECT_TRUE(group->blocksRaycasts);
    }
    a->Play(window ? "HideWindow" : "ShowWindow");
    scene.t.Frames(1);
    if (window) {
      EXPECT_FALSE(group->blocksRaycasts) << "a window on its way out catches no taps";
    }
    // No further Play call is made: the controller goes on to IdleWindow by itself once the state
    // played above has run.
    scene.t.Seconds(1);
    EXPECT_EQ(a->CurrentStateName(), "IdleWindow") << controller << ": back at rest";
    EXPECT_EQ(panel->activeSelf(), !window);
  }
}

}  // namespace
}  // namespace palvo_test
