/*
 * Cuts one quad into nine by laying four grid lines along each axis, once in pixels and once in
 * uv. Fit runs first, so the inner lines do not cross. Neighbouring pieces read the same line
 * values and therefore share their edges.
 */
#include "engine/render/NineSlice.h"

#include <algorithm>

namespace engine {
namespace {

// Shrinks a pair of opposite borders to fit `span`, keeping their ratio.
void Fit(float& a, float& b, float span) {
  a = std::max(a, 0.0f);
  b = std::max(b, 0.0f);
  float sum = a + b;
  if (sum > span && sum > 0) {
    // Borders of 30 and 10 in a span of 20 give k = 0.5, so they become 15 and 5.
    float k = std::max(span, 0.0f) / sum;
    a *= k;
    b *= k;
  }
}

}  // namespace

std::array<UiQuad, 9> NineSlice(const UiQuad& base, glm::vec4 border, glm::vec4 uvBorder) {
  const PixelRect& r = base.rect;
  float left = border.x, top = border.y, right = border.z, bottom = border.w;
  Fit(left, right, r.width);
  Fit(top, bottom, r.height);

  const float xs[4] = {r.x, r.x + left, r.Right() - right, r.Right()};
  const float ys[4] = {r.y, r.y + top, r.Bottom() - bottom, r.Bottom()};
  const glm::vec4& uv = base.uv;
  // The uv borders are not shrunk with the pixel ones, so a squeezed corner still shows its whole
  // part of the sprite.
  const float us[4] = {uv.x, uv.x + uvBorder.x, uv.z - uvBorder.z, uv.z};
  const float vs[4] = {uv.y, uv.y + uvBorder.y, uv.w - uvBorder.w, uv.w};

  std::array<UiQuad, 9> out;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      UiQuad& q = out[static_cast<size_t>(row * 3 + col)];
      q = base;
      q.rect = {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
      q.uv = {us[col], vs[row], us[col + 1], vs[row + 1]};
      // Each piece turns about the whole panel's pivot, so a rotated panel stays whole.
      if (q.rect.width > 0 && q.rect.height > 0) {
        // The pivot is a fraction of the piece and may lie outside 0..1: for a panel 100 wide with
        // pivot 0.5, a left piece 20 wide gets 50 / 20 = 2.5.
        glm::vec2 pivotPx(r.x + base.pivot.x * r.width, r.y + base.pivot.y * r.height);
        q.pivot = {(pivotPx.x - q.rect.x) / q.rect.width, (pivotPx.y - q.rect.y) / q.rect.height};
      }
    }
  }
  return out;
}

}  // namespace engine
