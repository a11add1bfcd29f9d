/*
 * Exercises a pager of three pages that follows a finger and settles on one page after the lift.
 * The fixture puts a button on each page and records both page events and button clicks, so the
 * tests can tell a swipe from a tap. Content moves left as the page number rises, 800 canvas units
 * or 400 window pixels a page. The page event comes as soon as a page is chosen, while the content
 * takes time to arrive, so positions are read after a second of frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollSnap.h"
#include "support/UiTestScene.h"

namespace {

using namespace engine;
using palvo_test::UiTestScene;

class ScrollSnapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* canvas = s.Canvas();
    // An 800-unit viewport (400 window pixels) over three pages, each with a button.
    viewport = s.Panel(canvas, "Pages", {0, 0}, {800, 600});
    // Kept inactive until the content and the listener are set, since waking sends the pager to
    // its first page and that event has to be recorded.
    viewport->SetActive(false);
    viewport->AddComponent<RectMask>();
    GameObject* content = s.Element(viewport, "Content");
    for (int i = 0; i < 3; ++i) {
      // Pages get no position or size here; the pager lays them out one viewport wide, side by
      // side.
      GameObject* page = s.Element(content, "Page" + std::to_string(i));
      GameObject* button = s.Panel(page, "Button", {0, 0}, {300, 300});
      button->AddComponent<Button>()->onClick.AddListener([this, i] { clicks.push_back(i); });
    }
    snap = viewport->AddComponent<ScrollSnap>();
    snap->content = content->GetComponent<RectTransform>();
    snap->onPageChange.AddListener([this](int page) { pages.push_back(page); });
    viewport->SetActive(true);
    s.t.Frames(1);
  }
  float ContentX() const { return snap->content->anchoredPosition.x; }

  UiTestScene s;
  GameObject* viewport = nullptr;
  ScrollSnap* snap = nullptr;
  std::vector<int> pages, clicks;
  const glm::vec2 centre{270, 480};
};

TEST_F(ScrollSnapTest, EverySendToAPageRaisesTheEventWithThatPage) {
  EXPECT_EQ(pages, std::vector<int>{0}) << "sent to the starting page";
  EXPECT_EQ(snap->PageCount(), 3);
  snap->GoToScreen(2);
  snap->GoToScreen(2);
  snap->GoToScreen(9);
  snap->NextScreen();
  snap->PreviousScreen();
  // The starting page comes first, then one entry for each of the five calls. Repeating page 2
  // raises the event again, 9 is clamped to the last page, and going on from the last page stays
  // there yet still raises it.
  EXPECT_EQ(pages, (std::vector<int>{0, 2, 2, 2, 2, 1}));
  // Already the new page before any frame has moved the content.
  EXPECT_EQ(snap->CurrentPage(), 1);
  s.t.Seconds(1);
  EXPECT_FLOAT_EQ(ContentX(), -800);
  // The pages sit side by side, one viewport wide each.
  auto* page2 = snap->content->transform().GetChild(2)->gameObject().GetComponent<RectTransform>();
  // The viewport's left edge is (1080 - 800) / 2 = 140. Page 2 lies 1600 units into the content,
  // which is scrolled by -800, so it shows one page to the right.
  EXPECT_NEAR(page2->GetCanvasRect().x, 140 + 800, 0.01f);
  EXPECT_NEAR(page2->GetCanvasRect().width, 800, 0.01f);
}

TEST_F(ScrollSnapTest, ASwipeSnapsToTheNearestPageOrOneOnWhenLongOrFast) {
  struct Case {
    const char* what;
    float dx;     // window pixels; a page is 400
    int frames;   // how long the drag takes
    int rest;     // frames held still before the lift
    int expected;
  };
  // From page 1, -250 pixels is 0.625 of a page and rounds to page 2, but -100 is a quarter and
  // gets there only by the rule for long swipes. The two fast cases cover 20 pixels a frame
  // against 2 in the slow one, and holding still for ten frames takes that speed away again.
  const Case cases[] = {
      {"short and slow: back", -40, 20, 0, 1},
      {"long: on to the next", -100, 20, 0, 2},
      {"long the other way", 100, 20, 0, 0},
      {"past half a page", -250, 20, 0, 2},
      {"short but fast", -40, 2, 0, 2},
      {"fast, then held still", -40, 2, 10, 1},
  };
  for (const Case& c : cases) {
    snap->JumpToScreen(1);
    s.t.Frames(1);
    // Drops what the jump back to page 1 may have raised, so that the lift alone accounts for the
    // single event expected below.
    pages.clear();
    s.Down(centre);
    for (int i = 1; i <= c.frames; ++i) s.Move(centre + glm::vec2(c.dx * static_cast<float>(i) / static_cast<float>(c.frames), 0));
    if (c.frames > 0) {
      EXPECT_TRUE(snap->IsDragging()) << c.what;
    }
    s.t.Frames(c.rest);
    s.Up(centre + glm::vec2(c.dx, 0));
    EXPECT_EQ(pages, std::vector<int>{c.expected}) << c.what;
    s.t.Seconds(1);
    EXPECT_EQ(snap->CurrentPage(), c.expected) << c.what;
    EXPECT_FLOAT_EQ(ContentX(), -800.f * static_cast<float>(c.expected)) << c.what;
  }
  EXPECT_TRUE(clicks.empty()) << "a swipe that starts on a button does not click it";
  s.Tap(centre);
  EXPECT_EQ(clicks, std::vector<int>{snap->CurrentPage()}) << "a tap still does";
}

TEST_F(ScrollSnapTest, TheContentFollowsTheFingerWhileDragging) {
  s.Down(centre);
  s.Move(centre + glm::vec2(-30, 0));
  s.Move(centre + glm::vec2(-60, 0));
  // The content has caught up with the whole distance from the press, including the part moved
  // before the drag began.
  EXPECT_FLOAT_EQ(ContentX(), -120) << "60 window pixels are 120 canvas units";
  // Counted in pages: 120 / 800 = 0.15.
  EXPECT_NEAR(snap->ScrollPosition(), 0.15f, 1e-4f);
  s.Up(centre + glm::vec2(-60, 0));
}

}  // namespace
