/*
 * Cuts one UI quad into nine and checks the geometry, texture coordinates, colour and rotation of
 * the pieces. Pieces come row by row from the top left, so index row * 3 + col finds one. The
 * cases cover a rect with room for its borders, one too narrow for them, and a rotated panel.
 */
#include <gtest/gtest.h>

#include "engine/render/NineSlice.h"

namespace engine {
namespace {

TEST(NineSliceTest, CornersKeepTheirSizeAndEdgesStretch) {
  UiQuad base;
  base.rect = {10, 20, 100, 50};
  base.uv = {0.5f, 0, 1, 0.5f};
  base.color = {1, 0, 0, 1};
  // Borders go left, top, right, bottom, in pixels and then in uv. Across, 10 + 8 = 18 and 110 -
  // 12 = 98; down, 20 + 6 = 26 and 70 - 4 = 66. In uv, 0.5 + 0.1 = 0.6 and 1 - 0.15 = 0.85.
  auto q = NineSlice(base, {8, 6, 12, 4}, {0.1f, 0.05f, 0.15f, 0.2f});
  const float xs[] = {10, 18, 98, 110}, ys[] = {20, 26, 66, 70};
  const float us[] = {0.5f, 0.6f, 0.85f, 1}, vs[] = {0, 0.05f, 0.3f, 0.5f};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      SCOPED_TRACE(testing::Message() << "row " << row << " col " << col);
      const UiQuad& p = q[static_cast<size_t>(row * 3 + col)];
      EXPECT_FLOAT_EQ(p.rect.x, xs[col]);
      EXPECT_FLOAT_EQ(p.rect.Right(), xs[col + 1]);
      EXPECT_FLOAT_EQ(p.rect.y, ys[row]);
      EXPECT_FLOAT_EQ(p.rect.Bottom(), ys[row + 1]);
      EXPECT_FLOAT_EQ(p.uv.x, us[col]);
      EXPECT_FLOAT_EQ(p.uv.z, us[col + 1]);
      EXPECT_FLOAT_EQ(p.uv.y, vs[row]);
      EXPECT_FLOAT_EQ(p.uv.w, vs[row + 1]);
      EXPECT_EQ(p.color, base.color);
    }
  }
}

TEST(NineSliceTest, BordersShrinkInProportionWhenTheRectIsTooSmall) {
  UiQuad base;
  base.rect = {0, 0, 10, 40};
  // Left and right want 8 + 12 = 20 in a width of 10, so both are halved to 4 and 6. The two axes
  // shrink independently: 5 + 5 fits in 40 and leaves 30 for the middle.
  auto q = NineSlice(base, {8, 5, 12, 5}, {0.25f, 0.25f, 0.25f, 0.25f});
  EXPECT_FLOAT_EQ(q[0].rect.width, 4);
  EXPECT_FLOAT_EQ(q[1].rect.width, 0);  // the middle column vanishes
  EXPECT_FLOAT_EQ(q[2].rect.width, 6);
  EXPECT_FLOAT_EQ(q[2].rect.Right(), 10);
  EXPECT_FLOAT_EQ(q[3].rect.height, 30);  // the height had room: unchanged borders
}

TEST(NineSliceTest, PiecesTurnAboutThePanelsPivot) {
  UiQuad base;
  base.rect = {0, 0, 100, 100};
  base.rotation = 1;
  base.pivot = {0.5f, 0.5f};
  for (const UiQuad& p : NineSlice(base, {10, 10, 10, 10}, {0.1f, 0.1f, 0.1f, 0.1f})) {
    // A pivot is a fraction of its own piece's rect, so each piece needs a different one to turn
    // about the same point. The top left piece is 10 wide at x 0 and needs 50 / 10 = 5, well
    // outside 0 to 1.
    EXPECT_FLOAT_EQ(p.rect.x + p.pivot.x * p.rect.width, 50);
    EXPECT_FLOAT_EQ(p.rect.y + p.pivot.y * p.rect.height, 50);
    EXPECT_FLOAT_EQ(p.rotation, 1);
  }
}

}  // namespace
}  // namespace engine
