/*
 * Checks how pointers find their targets and which events those targets then get. The raycast
 * tests place panels and read the hit directly, while the gesture tests feed presses, moves and
 * lifts through the scene and compare what the probe components appended to a shared log, so both
 * the receivers and the order of events count. Panels are placed in canvas units and pointers in
 * window pixels at half that scale, so 80 units are 40 pixels. Several tests change one scene step
 * by step, and later expectations rest on the earlier changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectMask.h"
#include "support/UiTestScene.h"

namespace {

using namespace engine;
using palvo_test::UiTestScene;

// Shared by all probes in the process, so one sequence shows the order of events across objects.
// Expectations compare the whole log, which is why a test with several gestures clears it between
// them.
std::vector<std::string> g_log;

// Records every pointer event it gets, by object name.
class PointerProbe : public Behaviour,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
 public:
  static void Describe(TypeBuilder<PointerProbe>& t) { t.Base<Behaviour>(); }
  void OnPointerDown(const PointerEventData&) override { Log("down"); }
  void OnPointerUp(const PointerEventData&) override { Log("up"); }
  void OnPointerClick(const PointerEventData&) override { Log("click"); }
  void OnBeginDrag(const PointerEventData&) override { Log("begin"); }
  void OnDrag(const PointerEventData& e) override {
    Log("drag");
    // Overwritten on each drag event, so after a gesture it holds the delta of the last move
    // alone.
    lastDelta = e.delta;
  }
  void OnEndDrag(const PointerEventData&) override { Log("end"); }
  void Log(const char* what) { g_log.push_back(gameObject().name() + "." + what); }
  glm::vec2 lastDelta{0.f};
};

// Only clicks: presses on it can still be dragged away by a parent.
class ClickOnly : public Behaviour, public IPointerClickHandler, public IPointerUpHandler {
 public:
  static void Describe(TypeBuilder<ClickOnly>& t) { t.Base<Behaviour>(); }
  void OnPointerClick(const PointerEventData&) override { g_log.push_back(gameObject().name() + ".click"); }
  void OnPointerUp(const PointerEventData&) override { g_log.push_back(gameObject().name() + ".up"); }
};

class EventSystemTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture, and with it a new scene, for each test, but the log is a
  // global and would carry over.
  void SetUp() override { g_log.clear(); }
  UiTestScene s;
  // Canvas centre in window pixels (540 x 960 window).
  const glm::vec2 centre{270, 480};
};

TEST_F(EventSystemTest, TheTopmostTargetIsHitByCanvasOrderThenSiblingsThenChildren) {
  GameObject* low = s.Canvas("Low", 0);
  GameObject* high = s.Canvas("High", 5);
  GameObject* lowPanel = s.Panel(low, "LowPanel", {0, 0}, {400, 400});
  GameObject* first = s.Panel(high, "First", {0, 0}, {200, 200});
  GameObject* second = s.Panel(high, "Second", {50, 0}, {200, 200});
  GameObject* child = s.Panel(first, "ChildOfFirst", {-80, 0}, {40, 40});

  // Second spans -50 to 150 units around the centre and First -100 to 100, so both cover this
  // point, as does LowPanel; sibling order and canvas order decide.
  EXPECT_EQ(s.ui.Raycast(centre), second) << "the later sibling of the higher canvas";
  // Only the first covers x = -70 canvas units from the centre; its child sits there.
  EXPECT_EQ(s.ui.Raycast(centre + glm::vec2(-80 * 0.5f, 0)), child);
  // 90 units left is outside Second but inside First, and 30 pixels are 60 units of height, beyond
  // the child's half height of 20.
  EXPECT_EQ(s.ui.Raycast(centre + glm::vec2(-90 * 0.5f, -30)), first);
  // 180 units left is past First's edge at 100 but within LowPanel's at 200.
  EXPECT_EQ(s.ui.Raycast(centre + glm::vec2(-180 * 0.5f, 0)), lowPanel) << "outside the high canvas's panels";
  EXPECT_EQ(s.ui.Raycast({5, 5}), nullptr);

  second->SetActive(false);
  EXPECT_EQ(s.ui.Raycast(centre), first) << "inactive objects are not hit";
  // Below Low's order of 0, so the same two canvases swap places without being rebuilt.
  high->GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(s.ui.Raycast(centre), lowPanel) << "the canvases' order follows sortingOrder";
  high->GetComponent<Canvas>()->SetEnabled(false);
  lowPanel->GetComponent<UiImage>()->raycastTarget = false;
  EXPECT_EQ(s.ui.Raycast(centre), nullptr) << "a disabled canvas and a non-target image catch nothing";
}

TEST_F(EventSystemTest, CanvasGroupsThatDoNotBlockLetPointersThroughUnlessAChildStartsAfresh) {
  GameObject* canvas = s.Canvas();
  GameObject* back = s.Panel(canvas, "Back", {0, 0}, {400, 400});
  GameObject* window = s.Panel(canvas, "Window", {0, 0}, {300, 300});
  GameObject* button = s.Panel(window, "Button", {0, 0}, {100, 100});
  auto* group = window->AddComponent<CanvasGroup>();

  EXPECT_EQ(s.ui.Raycast(centre), button);
  // The group sits on Window but covers Button too, so both drop out and the hit falls through to
  // Back.
  group->blocksRaycasts = false;
  EXPECT_EQ(s.ui.Raycast(centre), back);
  auto* own = button->AddComponent<CanvasGroup>();
  // Cuts Button off from Window's group, which still does not block; its own group decides now.
  own->ignoreParentGroups = true;
  EXPECT_EQ(s.ui.Raycast(centre), button);
  // blocksRaycasts stays false on this group, so a hit on Button after this shows that the
  // disabled group is skipped and not merely reset. Button's own group is disabled too, or it
  // would go on shielding the button.
  group->SetEnabled(false);
  own->SetEnabled(false);
  group->alpha = 0;
  EXPECT_EQ(s.ui.Raycast(centre), button) << "a disabled group counts as none";

  // A mask clips hits as it clips drawing.
  window->AddComponent<RectMask>();
  window->GetComponent<RectTransform>()->sizeDelta = {40, 40};
  // 40 units from the centre is inside Button's half width of 50 but outside the mask's 20; Back
  // reaches to 200.
  EXPECT_EQ(s.ui.Raycast(centre + glm::vec2(40 * 0.5f, 0)), back) << "inside the button, outside its mask";
}

TEST_F(EventSystemTest, AClickNeedsDownAndUpOnTheSameTarget) {
  GameObject* canvas = s.Canvas();
  GameObject* a = s.Panel(canvas, "A", {-200, 0}, {200, 200});
  GameObject* b = s.Panel(canvas, "B", {200, 0}, {200, 200});
  a->AddComponent<ClickOnly>();
  b->AddComponent<ClickOnly>();
  // The panels sit 200 units either side of the centre, which is 100 window pixels.
  const glm::vec2 onA = centre + glm::vec2(-100, 0), onB = centre + glm::vec2(100, 0);

  s.Tap(onA);
  // ClickOnly has no down handler, so the press itself leaves no entry.
  EXPECT_EQ(g_log, (std::vector<std::string>{"A.up", "A.click"}));
  g_log.clear();
  s.Down(onA);
  s.Move(onB);
  s.Up(onB);
  // The up goes to the object that was pressed, not to the one under the finger at the lift, so B
  // logs nothing.
  EXPECT_EQ(g_log, (std::vector<std::string>{"A.up"})) << "lifted over another target: no click on either";
  g_log.clear();
  s.Down(onA);
  s.Move(onB);
  s.Move(onA);
  s.Up(onA);
  EXPECT_EQ(g_log, (std::vector<std::string>{"A.up", "A.click"})) << "back on it before the lift";
  g_log.clear();
  s.Down(onA);
  // Focus is lost with the finger still down: the press is closed by an up, so a handler can undo
  // its pressed state, but no click follows.
  s.Step([&] { s.t.rt.GetInput().FocusLost(); });
  s.t.Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"A.up"})) << "a cancelled press never clicks";
}

TEST_F(EventSystemTest, EventsGoToTheNearestHandlerAndDragsBeginPastTheThreshold) {
  GameObject* canvas = s.Canvas();
  GameObject* handler = s.Element(canvas, "Handler", {0, 0}, {600, 600});
  handler->AddComponent<PointerProbe>();
  s.Panel(handler, "Leaf", {0, 0}, {300, 300});  // hit, but handles nothing itself

  s.Down(centre);
  s.Move(centre + glm::vec2(4, 0));   // 8 canvas units: under the 20 of the threshold
  s.Move(centre + glm::vec2(30, 0));  // past it
  s.Move(centre + glm::vec2(40, 5));
  s.Up(centre + glm::vec2(40, 5));
  // The first small move logs nothing; the second brings both begin and the first drag. The click
  // still comes after a drag here because one object handles both the press and the drag, and end
  // comes last.
  EXPECT_EQ(g_log, (std::vector<std::string>{"Handler.down", "Handler.begin", "Handler.drag", "Handler.drag",
                                             "Handler.up", "Handler.click", "Handler.end"}));
  // Measured from the previous move in window pixels: (40, 5) - (30, 0) = (10, 5).
  EXPECT_EQ(handler->GetComponent<PointerProbe>()->lastDelta, glm::vec2(10, 5));
  EXPECT_FALSE(s.ui.Events().IsTracking(0));
}

TEST_F(EventSystemTest, ADragOnAParentTakesThePressAwayFromTheButtonUnderIt) {
  GameObject* canvas = s.Canvas();
  GameObject* pager = s.Panel(canvas, "Pager", {0, 0}, {800, 800});
  pager->AddComponent<PointerProbe>();
  GameObject* button = s.Panel(pager, "Button", {0, 0}, {200, 200});
  button->AddComponent<ClickOnly>();

  s.Swipe(centre, centre + glm::vec2(30, 0), 3);  // lifted still over the button
  // The down passes Button, which has no handler for it, and reaches Pager. When Pager's drag
  // begins, Button gets its up at once and loses the press, so lifting over it gives no click, and
  // Pager gets an end without an up.
  EXPECT_EQ(g_log, (std::vector<std::string>{"Pager.down", "Button.up", "Pager.begin", "Pager.drag", "Pager.drag",
                                             "Pager.drag", "Pager.end"}));
  g_log.clear();
  s.Tap(centre);
  // Each kind of event looks for its own nearest handler: the down lands on Pager while the up and
  // the click of the same tap land on Button.
  EXPECT_EQ(g_log, (std::vector<std::string>{"Pager.down", "Button.up", "Button.click"}));
}

TEST_F(EventSystemTest, EachFingerKeepsItsOwnTargets) {
  GameObject* canvas = s.Canvas();
  GameObject* a = s.Panel(canvas, "A", {-200, 0}, {200, 200});
  GameObject* b = s.Panel(canvas, "B", {200, 0}, {200, 200});
  a->AddComponent<ClickOnly>();
  b->AddComponent<ClickOnly>();
  const glm::vec2 onA = centre + glm::vec2(-100, 0), onB = centre + glm::vec2(100, 0);

  // Both fingers are down together and lift in reverse order, so a single shared press target
  // would mix up the clicks.
  s.Down(onA, 1);
  s.Down(onB, 2);
  s.Up(onB, 2);
  s.Up(onA, 1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"B.up", "B.click", "A.up", "A.click"}));
}

TEST_F(EventSystemTest, IsPointerOverGameObjectFollowsThePrimaryPointerAndTouches) {
  GameObject* canvas = s.Canvas();
  s.Panel(canvas, "Panel", {0, 0}, {200, 200});
  // Finger 3 goes down first, on empty canvas, and so becomes the primary pointer that the call
  // without an argument asks about.
  s.Down({10, 10}, 3);
  EXPECT_FALSE(s.ui.Events().IsPointerOverGameObject());
  s.Down(centre, 4);
  EXPECT_FALSE(s.ui.Events().IsPointerOverGameObject()) << "the primary pointer is the first finger";
  EXPECT_TRUE(s.ui.Events().IsPointerOverGameObject(4));
  EXPECT_FALSE(s.ui.Events().IsPointerOverGameObject(9)) << "no such finger";
  // The primary finger now moves onto the panel, so the answer changes although finger 4 has not
  // moved.
  s.Move(centre, 3);
  EXPECT_TRUE(s.ui.Events().IsPointerOverGameObject());
  EXPECT_TRUE(EventSystem::Current() == &s.ui.Events());
}

}  // namespace
