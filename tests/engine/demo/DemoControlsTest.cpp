/*
 * Checks that ShowPage counts pages from 0, labels them from 1 and clamps a page out of range to
 * the nearest end.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/demo/DemoControls.h"
#include "support/UiTestScene.h"

namespace {

using namespace engine;

TEST(DemoControlsTest, PageLabelKeepsToItsThreePages) {
  palvo_test::UiTestScene s;
  GameObject* canvas = s.Canvas();
  auto* controls = canvas->AddComponent<DemoControls>();
  controls->pageLabel = s.Element(canvas, "Page")->AddComponent<Text>();
  // INT_MAX would overflow if 1 were added for the label before the clamp.
  const std::pair<int, const char*> cases[] = {{0, "page 1 of 3"}, {2, "page 3 of 3"}, {INT_MAX, "page 3 of 3"},
                                               {INT_MIN, "page 1 of 3"}};
  for (auto [page, label] : cases) {
    controls->ShowPage(page);
    EXPECT_EQ(controls->pageLabel->text, label) << page;
  }
}

}  // namespace
