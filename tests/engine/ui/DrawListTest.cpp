/*
 * Checks the list of quads the UI system builds for drawing: their order, colour and alpha,
 * geometry, clipping, image slicing and filling, and text layout. Each test arranges elements on a
 * canvas, calls Build and compares the quads with rects worked out by hand. The window is 540 x
 * 960 with canvas units at half a pixel, and y grows downwards, so an element at {x, y} has its
 * centre at (270 + x / 2, 480 + y / 2). Build can be repeated without running a frame, so edits
 * made between two calls must show in the second.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/BackendUiResources.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "support/UiTestScene.h"

namespace {

using namespace engine;
using palvo_test::UiTestScene;

// Compares within a thousandth of a pixel, since scaling and rotation leave rounding that an exact
// comparison would trip over.
void ExpectQuadNear(const PixelRect& a, const PixelRect& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.width, b.width, 1e-3f) << what;
  EXPECT_NEAR(a.height, b.height, 1e-3f) << what;
}

class DrawListTest : public ::testing::Test {
 protected:
  // Starts from an empty vector each time, so indexes and counts refer to this build alone.
  std::vector<UiQuad> Build() {
    std::vector<UiQuad> quads;
    s.ui.BuildDrawList(540, 960, quads);
    return quads;
  }
  // A distinct colour per image lets a test tell from the quads alone which element was drawn
  // where.
  UiImage* Colored(GameObject* parent, const std::string& name, Color c, glm::vec2 pos = {0, 0},
                   glm::vec2 size = {100, 100}) {
    auto* image = s.Panel(parent, name, pos, size)->GetComponent<UiImage>();
    image->color = c;
    return image;
  }
  Sprite* LoadSprite(const std::string& path) { return s.t.rt.Assets().Load<Sprite>(path); }

  UiTestScene s;
};

TEST_F(DrawListTest, CanvasesDrawBySortingOrderAndEachInHierarchyOrder) {
  GameObject* top = s.Canvas("Top", 1);
  GameObject* bottom = s.Canvas("Bottom", 0);
  GameObject* tied = s.Canvas("Tied", 1);  // woke after Top: drawn after it
  Colored(top, "T", {1, 0, 0, 1});
  UiImage* b1 = Colored(bottom, "B1", {0, 1, 0, 1});
  Colored(&b1->gameObject(), "B1Child", {0, 0, 1, 1});
  Colored(bottom, "B2", {1, 1, 1, 1});
  Colored(tied, "Tied", {0.5f, 0.5f, 0.5f, 1});
  Colored(bottom, "Hidden", {1, 0, 1, 1})->gameObject().SetActive(false);
  Colored(bottom, "Disabled", {1, 1, 0, 1})->SetEnabled(false);

  const std::vector<UiQuad> quads = Build();
  // Bottom comes first with B1, its child, then B2: a child draws right after its parent and
  // before the parent's next sibling. Top and Tied follow in the order they woke, and the inactive
  // and disabled images leave no quad.
  const std::vector<Color> expected = {{0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1}};
  ASSERT_EQ(quads.size(), expected.size());
  for (size_t i = 0; i < quads.size(); ++i) EXPECT_EQ(quads[i].color, expected[i]) << "quad " << i;
  EXPECT_EQ(quads[0].rect, b1->GetComponent<RectTransform>()->GetScreenRect());

  bottom->GetComponent<Canvas>()->sortingOrder = 2;
  // White is B2, the last element of the bottom canvas.
  EXPECT_EQ(Build().back().color, Color(1, 1, 1, 1)) << "the bottom canvas now draws last";
  top->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(Build().size(), expected.size() - 1);
}

TEST_F(DrawListTest, GroupAlphaMultipliesDownTheTreeUnlessAGroupIgnoresItsParents) {
  GameObject* canvas = s.Canvas();
  GameObject* window = s.Element(canvas, "Window");
  window->AddComponent<CanvasGroup>()->alpha = 0.5f;
  UiImage* inner = Colored(window, "Inner", {1, 1, 1, 0.8f});
  inner->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  UiImage* own = Colored(window, "Own", {1, 1, 1, 1});
  auto* fresh = own->gameObject().AddComponent<CanvasGroup>();
  fresh->ignoreParentGroups = true;
  fresh->alpha = 0.9f;

  std::vector<UiQuad> quads = Build();
  ASSERT_EQ(quads.size(), 2u);
  // The image's own alpha times the group on the same object times the window's group: 0.8 * 0.5 *
  // 0.5 = 0.2.
  EXPECT_FLOAT_EQ(quads[0].color.a, 0.8f * 0.5f * 0.5f);
  // The group starts afresh, so the window's 0.5 does not enter: 1 * 0.9.
  EXPECT_FLOAT_EQ(quads[1].color.a, 0.9f);
  // A group at zero alpha hides Inner but must not end the walk below it, because Own ignores its
  // parents and still has to be reached.
  window->GetComponent<CanvasGroup>()->alpha = 0;
  quads = Build();
  ASSERT_EQ(quads.size(), 1u) << "nothing is drawn at zero alpha, except what starts afresh";
  EXPECT_FLOAT_EQ(quads[0].color.a, 0.9f);
}

TEST_F(DrawListTest, RotationMirroringAndMasksReachTheQuads) {
  GameObject* canvas = s.Canvas();
  UiImage* turned = Colored(canvas, "Turned", {1, 1, 1, 1}, {200, 0}, {200, 100});
  turned->gameObject().transform().SetLocalEulerAngles({0, 0, 90});
  UiImage* mirrored = Colored(canvas, "Mirrored", {1, 1, 1, 1}, {-200, 0}, {100, 100});
  mirrored->gameObject().transform().SetLocalScale({-1, 1, 1});
  // The mask has no image and so adds no quad of its own; the third quad is its child's.
  GameObject* mask = s.Element(canvas, "Mask", {0, 400}, {100, 100});
  mask->AddComponent<RectMask>();
  Colored(mask, "Clipped", {1, 1, 1, 1}, {0, 0}, {300, 300});

  const std::vector<UiQuad> quads = Build();
  ASSERT_EQ(quads.size(), 3u);
  // Upright size about the same centre, turned a quarter counter-clockwise on screen.
  ExpectQuadNear(quads[0].rect, {320, 455, 100, 50}, "turned");
  // The z angle of +90 degrees comes out as a negative rotation because screen y points down.
  EXPECT_NEAR(quads[0].rotation, -std::numbers::pi_v<float> / 2, 1e-5f);
  // The rect keeps a positive width; the negative scale shows as the left and right uvs changing
  // places.
  EXPECT_EQ(quads[1].uv, glm::vec4(1, 0, 0, 1)) << "mirrored by its uvs";
  ExpectQuadNear(quads[1].rect, {145, 455, 50, 50}, "mirrored");
  ASSERT_TRUE(quads[2].clip.has_value());
  // The clip is the mask's own rect: centre (270, 680), 50 pixels a side. It travels with the
  // quad, whose child element is three times as large.
  ExpectQuadNear(*quads[2].clip, {245, 655, 50, 50}, "clip");
  EXPECT_FALSE(quads[0].clip.has_value());
}

TEST_F(DrawListTest, ImageTypesSliceAndFill) {
  GameObject* canvas = s.Canvas();
  UiImage* image = Colored(canvas, "Image", {1, 1, 1, 1}, {0, 0}, {400, 200});
  const PixelRect r = image->GetComponent<RectTransform>()->GetScreenRect();  // 200 x 100 pixels
  Sprite* panel = LoadSprite("sprites/panel");
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->border, glm::vec4(24, 24, 24, 24)) << "from sprites/borders.json";
  image->sprite = panel;

  image->type = ImageType::Sliced;
  std::vector<UiQuad> quads = Build();
  // Three rows of three: index 0 is a corner and index 4 the centre piece.
  ASSERT_EQ(quads.size(), 9u);
  EXPECT_FLOAT_EQ(quads[0].rect.width, 12) << "24 sprite pixels are 24 canvas units: 12 window pixels";
  // The centre takes what the two 12 pixel borders leave of the 200 pixels: 176.
  EXPECT_FLOAT_EQ(quads[4].rect.width, 200 - 24);
  // Uvs are left, top, right, bottom, so z is the corner's right edge: 24 of the sprite's 64
  // pixels.
  EXPECT_FLOAT_EQ(quads[0].uv.z, 24.f / 64.f);

  image->type = ImageType::Filled;
  // At 0.3 the filled part is 60 of 200 pixels across or 30 of 100 down.
  image->fillAmount = 0.3f;
  struct Linear {
    FillMethod method;
    int origin;
    PixelRect rect;
    glm::vec4 uv;
  };
  // Origin 0 fills from the left or the bottom and origin 1 from the right or the top. The uvs are
  // cut to the same share as the rect, so the sprite is uncovered and not squeezed: from the
  // right, x starts at 0.7 of the width and so does u.
  const Linear linear[] = {
      {FillMethod::Horizontal, 0, {r.x, r.y, 60, 100}, {0, 0, 0.3f, 1}},
      {FillMethod::Horizontal, 1, {r.x + 140, r.y, 60, 100}, {0.7f, 0, 1, 1}},
      {FillMethod::Vertical, 0, {r.x, r.y + 70, 200, 30}, {0, 0.7f, 1, 1}},
      {FillMethod::Vertical, 1, {r.x, r.y, 200, 30}, {0, 0, 1, 0.3f}},
  };
  for (const Linear& c : linear) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    quads = Build();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].rect.x, c.rect.x, 1e-3f);
    EXPECT_NEAR(quads[0].rect.y, c.rect.y, 1e-3f);
    EXPECT_NEAR(quads[0].rect.width, c.rect.width, 1e-3f);
    EXPECT_NEAR(quads[0].rect.height, c.rect.height, 1e-3f);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(quads[0].uv[k], c.uv[k], 1e-5f) << static_cast<int>(c.method) << c.origin;
  }
}

// A radial fill is made of columns: their area is the fill's share of the rect, and they
// lie on the side the sweep goes.
TEST_F(DrawListTest, RadialFillCoversItsShareOnTheSideItSweeps) {
  GameObject* canvas = s.Canvas();
  UiImage* image = Colored(canvas, "Ring", {1, 1, 1, 1}, {0, 0}, {400, 400});
  image->type = ImageType::Filled;
  image->fillMethod = FillMethod::Radial360;
  const PixelRect r = image->GetComponent<RectTransform>()->GetScreenRect();
  const glm::vec2 c(r.x + r.width / 2, r.y + r.height / 2);
  struct Case {
    float amount;
    int origin;  // 0 bottom, 1 right, 2 top, 3 left
    bool clockwise;
    glm::vec2 side;  // a unit direction the filled part's centroid lies towards
  };
  // With y pointing down, a negative y in side means up. For 0.6 from the top, counter-clockwise,
  // the sweep covers 216 degrees and its middle lies 108 degrees from the top, which is left and
  // slightly down: {-1, 0.2}.
  const Case cases[] = {
      {0.25f, 2, true, {1, -1}},    // from the top, clockwise: the top-right quarter
      {0.25f, 2, false, {-1, -1}},  // counter-clockwise: the top-left quarter
      {0.5f, 0, true, {-1, 0}},     // from the bottom, clockwise through the left
      {0.1f, 1, true, {1, 0.3f}},
      {0.75f, 3, true, {0.3f, -0.3f}},
      {0.6f, 2, false, {-1, 0.2f}},
  };
  for (const Case& k : cases) {
    image->fillAmount = k.amount;
    image->fillOrigin = k.origin;
    image->fillClockwise = k.clockwise;
    const std::vector<UiQuad> quads = Build();
    float area = 0;
    glm::vec2 centroid(0.f);
    for (const UiQuad& q : quads) {
      const float a = q.rect.width * q.rect.height;
      area += a;
      // Each column's centre is weighted by its area, so narrow and wide columns count by what
      // they cover. The sum becomes a centroid when divided by the total area below.
      centroid += a * glm::vec2(q.rect.x + q.rect.width / 2, q.rect.y + q.rect.height / 2);
      EXPECT_NEAR(q.uv.x, (q.rect.x - r.x) / r.width, 1e-4f) << "uvs follow the rect";
    }
    centroid /= area;
    const std::string what = std::to_string(k.amount) + " from " + std::to_string(k.origin);
    // Columns only approximate the slanted edge of a sweep, hence a tolerance of 1.2 percent of
    // the rect.
    EXPECT_NEAR(area / (r.width * r.height), k.amount, 0.012f) << what;
    // A dot product above 0.7 puts the centroid within about 45 degrees of the expected side,
    // enough to catch a wrong origin or direction.
    EXPECT_GT(glm::dot(glm::normalize(centroid - c), glm::normalize(k.side)), 0.7f) << what;
    EXPECT_LE(quads.size(), 140u) << what;
  }
  // The ends are special: nothing at 0, and at 1 a single quad with no columns.
  image->fillAmount = 0;
  EXPECT_TRUE(Build().empty());
  image->fillAmount = 1;
  EXPECT_EQ(Build().size(), 1u);
}

TEST_F(DrawListTest, TextAndSpritesGetTexturesFromTheResources) {
  NullRenderBackend backend;
  BackendUiResources resources(backend);
  // The UI system is given a pointer to a local, which the end of this test has to account for.
  s.ui.SetResources(&resources);
  GameObject* canvas = s.Canvas();
  UiImage* coin = Colored(canvas, "Coin", {1, 1, 1, 1}, {0, -300}, {200, 100});
  coin->sprite = LoadSprite("sprites/coin");
  coin->preserveAspect = true;
  GameObject* label = s.Element(canvas, "Label", {0, 0}, {600, 200});
  auto* text = label->AddComponent<Text>();
  text->text = "Hi 42";
  text->fontSize = 60;
  text->alignment = TextAnchor::MiddleCenter;

  std::vector<UiQuad> quads = Build();
  ASSERT_EQ(quads.size(), 1u + 4u) << "a sprite and four glyphs (no quad for the space)";
  EXPECT_TRUE(backend.IsValid(quads[0].texture));
  // The element is 100 x 50 pixels centred on (270, 330). A square sprite that keeps its aspect
  // gets 50 x 50 about the same centre, so it starts at (245, 305).
  EXPECT_EQ(quads[0].rect, (PixelRect{245, 305, 50, 50})) << "fitted to the square coin";
  const PixelRect box = label->GetComponent<RectTransform>()->GetScreenRect();
  for (size_t i = 1; i < quads.size(); ++i) {
    EXPECT_TRUE(backend.IsValid(quads[i].texture));
    EXPECT_GE(quads[i].rect.x, box.x);
    EXPECT_LE(quads[i].rect.Right(), box.Right());
    EXPECT_LT(quads[i].rect.height, 60 * 0.5f) << "glyphs are sized in canvas units";
  }
  const TextureHandle sameSprite = quads[0].texture;
  quads = Build();
  EXPECT_EQ(quads[0].texture, sameSprite) << "uploaded once";

  // The fixture's scene outlives the resources and the backend, so the pointer is cleared before
  // they go out of scope.
  s.ui.SetResources(nullptr);
  quads = Build();
  ASSERT_EQ(quads.size(), 5u) << "without resources the layout is the same";
  // The glyph quads are still there, but carry an empty texture handle.
  EXPECT_FALSE(quads[1].texture);
}

// Text layouts are kept between frames; whatever changes must still show.
TEST_F(DrawListTest, AKeptTextLayoutFollowsMovesColoursAndNewText) {
  GameObject* canvas = s.Canvas();
  GameObject* label = s.Element(canvas, "Label", {0, 0}, {600, 200});
  auto* text = label->AddComponent<Text>();
  text->text = "135";
  const std::vector<UiQuad> before = Build();
  ASSERT_EQ(before.size(), 3u);

  // The move is in canvas units, so the glyphs shift by half of it: 20 pixels right and 10 up.
  // Position and colour change together here, and a layout kept from the first build must pick up
  // both.
  label->GetComponent<RectTransform>()->anchoredPosition = {40, -20};
  text->color = {1, 0, 0, 0.5f};
  std::vector<UiQuad> after = Build();
  ASSERT_EQ(after.size(), 3u);
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_NEAR(after[i].rect.x - before[i].rect.x, 20, 1e-3f);
    EXPECT_NEAR(after[i].rect.y - before[i].rect.y, -10, 1e-3f);
    EXPECT_EQ(after[i].color, Color(1, 0, 0, 0.5f));
  }
  text->text = "1350";
  EXPECT_EQ(Build().size(), 4u);
  // 30 units are 15 pixels, too narrow for the four digits in one line. The text itself is
  // unchanged, so the width alone has to cause a new layout.
  label->GetComponent<RectTransform>()->sizeDelta = {30, 200};  // narrower: wraps into a column
  after = Build();
  ASSERT_EQ(after.size(), 4u);
  EXPECT_GT(after[3].rect.y, after[0].rect.y) << "laid out again for the new width";
}

}  // namespace
