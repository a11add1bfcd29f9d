/*
 * Checks the arithmetic that turns anchors, pivots and sizes into rectangles. Scale factors are
 * tested first on their own, then whole layouts at two window sizes, then rotation and scale about
 * a pivot. Expected rectangles are worked out in canvas units with y growing downwards, and
 * multiplying by the scale factor gives window pixels.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/Canvas.h"
#include "support/UiTestScene.h"

namespace {

using namespace engine;
using palvo_test::UiTestScene;

// Compares with a tolerance because scales such as 1280 / 1080 leave rounding errors; the label
// tells which element failed.
void ExpectRect(const PixelRect& r, float x, float y, float w, float h, const std::string& what) {
  EXPECT_NEAR(r.x, x, 0.01f) << what;
  EXPECT_NEAR(r.y, y, 0.01f) << what;
  EXPECT_NEAR(r.width, w, 0.01f) << what;
  EXPECT_NEAR(r.height, h, 0.01f) << what;
}

TEST(CanvasScale, ModesAgainstTheReferenceResolution) {
  struct Case {
    glm::vec2 screen;
    ScreenMatchMode mode;
    float match;
    float expected;
  };
  const Case cases[] = {
      {{540, 960}, ScreenMatchMode::Expand, 0.5f, 0.5f},
      {{1280, 720}, ScreenMatchMode::Expand, 0.5f, 0.375f},         // the height limits
      {{1080, 2340}, ScreenMatchMode::Expand, 0.5f, 1.0f},          // a tall phone: the width limits
      {{1280, 720}, ScreenMatchMode::Shrink, 0.5f, 1280.f / 1080.f},
      {{1280, 720}, ScreenMatchMode::MatchWidthOrHeight, 0.f, 1280.f / 1080.f},
      {{1280, 720}, ScreenMatchMode::MatchWidthOrHeight, 1.f, 0.375f},
      {{1080, 2340}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2340.f / 1920.f)},
  };
  // Each window is compared with 1080 x 1920 per axis. For 1280 x 720 the ratios are 1.185 and
  // 0.375: Expand takes the smaller, Shrink the larger, and a match of 0 or 1 picks width or
  // height. In between, the blend is geometric: 1080 x 2340 at 0.5 gives sqrt(1 * 1.21875) =
  // 1.104, where a plain average would give 1.109.
  for (const Case& c : cases)
    EXPECT_NEAR(Canvas::ScaleFactorFor(c.screen, {1080, 1920}, c.mode, c.match), c.expected, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " mode " << static_cast<int>(c.mode) << " match " << c.match;
}

// One layout of anchored, stretched and nested elements, at a portrait and a wide window.
TEST(RectLayout, AnchorsPivotsAndStretchAtTwoWindowSizes) {
  UiTestScene s;
  GameObject* canvas = s.Canvas();
  // The default pivot is the middle, so in portrait the left edge is 540 + 100 - 100 = 540 and the
  // top 960 - 50 - 50 = 860.
  GameObject* centred = s.Element(canvas, "Centred", {100, -50}, {200, 100});
  // With stretched anchors the size is added to the anchored span: 1080 - 40 = 1040 wide, leaving
  // 20 units on each side.
  GameObject* stretched = s.Element(canvas, "Stretched", {0, 0}, {-40, -40}, {0, 0}, {1, 1});
  GameObject* corner = s.Element(canvas, "TopRight", {-10, 10}, {120, 80}, {1, 0}, {1, 0}, {1, 0});
  GameObject* footer = s.Element(canvas, "Footer", {0, 0}, {0, 200}, {0, 1}, {1, 1}, {0.5f, 1});
  // Anchored to the top middle of Stretched, not of the canvas: x = 20 + 1040 / 2 - 50 = 490 and y
  // = 20 + 30 = 50.
  GameObject* nested = s.Element(stretched, "Nested", {0, 30}, {100, 50}, {0.5f, 0}, {0.5f, 0}, {0.5f, 0});

  struct Expect {
    GameObject* go;
    PixelRect portrait;  // canvas units at 540 x 960 (canvas 1080 x 1920)
    PixelRect wide;      // canvas units at 1280 x 720 (canvas 3413.33 x 1920)
  };
  const float wideW = 1280.f / 0.375f;
  const Expect cases[] = {
      {centred, {540, 860, 200, 100}, {wideW / 2, 860, 200, 100}},
      {stretched, {20, 20, 1040, 1880}, {20, 20, wideW - 40, 1880}},
      {corner, {950, 10, 120, 80}, {wideW - 130, 10, 120, 80}},
      {footer, {0, 1720, 1080, 200}, {0, 1720, wideW, 200}},
      {nested, {490, 50, 100, 50}, {wideW / 2 - 50, 50, 100, 50}},
  };
  for (const auto& [size, scale, wide] : {std::tuple{glm::vec2(540, 960), 0.5f, false},
                                          std::tuple{glm::vec2(1280, 720), 0.375f, true}}) {
    // The elements are not rebuilt and no frame is stepped, so the rectangles asked for below must
    // already follow the new size.
    s.ui.SetScreenSize(size);
    for (const Expect& e : cases) {
      const PixelRect want = wide ? e.wide : e.portrait;
      const std::string what = e.go->name() + (wide ? " wide" : " portrait");
      auto* rt = e.go->GetComponent<RectTransform>();
      ExpectRect(rt->GetCanvasRect(), want.x, want.y, want.width, want.height, what);
      ExpectRect(rt->GetScreenRect(), want.x * scale, want.y * scale, want.width * scale, want.height * scale, what);
    }
  }
}

TEST(RectLayout, TransformScaleAndRotationTurnAboutThePivotAndCarryChildren) {
  UiTestScene s;
  GameObject* canvas = s.Canvas();
  // 200 x 100 at the canvas centre with its pivot on its left edge.
  GameObject* box = s.Element(canvas, "Box", {0, 0}, {200, 100}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f});
  GameObject* child = s.Element(box, "Child", {0, 0}, {20, 20}, {1, 0.5f}, {1, 0.5f});
  auto* rt = box->GetComponent<RectTransform>();

  box->transform().SetLocalScale({2, 2, 1});
  // The pivot stays at (540, 960). Doubling gives 400 x 200, so the left edge keeps x = 540 and
  // the top moves up to 960 - 100 = 860.
  ExpectRect(rt->GetCanvasRect(), 540, 860, 400, 200, "scaled about the left-middle pivot");
  EXPECT_NEAR(child->GetComponent<RectTransform>()->GetScreenCenter().x, (540 + 400) * 0.5f, 0.01f);

  // 90 degrees about z turns counter-clockwise on screen: the right edge goes up.
  box->transform().SetLocalScale({1, 1, 1});
  box->transform().SetLocalEulerAngles({0, 0, 90});
  // The rectangle is the upright box around the turned element: 100 wide about x = 540, and 200
  // tall from y = 960 up to 760.
  ExpectRect(rt->GetCanvasRect(), 490, 760, 100, 200, "standing up from the pivot");
  const glm::vec2 c = child->GetComponent<RectTransform>()->GetScreenCenter();
  EXPECT_NEAR(c.x, 540 * 0.5f, 0.01f);
  EXPECT_NEAR(c.y, (960 - 200) * 0.5f, 0.01f);

  glm::vec2 local;
  // The inverse of the layout, rotation included. Local points count from the element's top left
  // corner and not from its pivot, so the middle of the right edge is (200, 50).
  ASSERT_TRUE(rt->ScreenPointToLocal(c, local));
  EXPECT_NEAR(local.x, 200, 0.01f);  // the child sits on the box's right edge, in its own units
  EXPECT_NEAR(local.y, 50, 0.01f);
}

}  // namespace
