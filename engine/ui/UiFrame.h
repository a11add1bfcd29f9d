#pragma once
// A 2D affine map from a UI element's own space (canvas units, y down) to window
// pixels: screen = A * local + b. Elements compose their Transform's scale and z
// rotation about their pivot onto their parent's frame.
#include <cmath>

#include <glm/glm.hpp>

#include "engine/render/PixelRect.h"

namespace engine {

struct UiFrame {
  glm::mat2 A{1.f};
  glm::vec2 b{0.f};

  glm::vec2 Apply(glm::vec2 p) const { return A * p + b; }
  /// The local point that maps to `screen`; false when the frame is degenerate
  /// (a zero scale), which nothing can be hit through.
  bool Invert(glm::vec2 screen, glm::vec2& local) const {
    const float det = A[0][0] * A[1][1] - A[1][0] * A[0][1];
    if (std::abs(det) < 1e-12f) return false;
    const glm::vec2 d = screen - b;
    local = {(A[1][1] * d.x - A[1][0] * d.y) / det, (-A[0][1] * d.x + A[0][0] * d.y) / det};
    return true;
  }
  /// This frame followed by a local scale and a clockwise-on-screen rotation (radians)
  /// about `pivot` (a point of the local space).
  UiFrame Then(glm::vec2 pivot, float angle, glm::vec2 scale) const {
    const float c = std::cos(angle), s = std::sin(angle);
    // Columns: R * S with R rotating +x towards +y (down), clockwise on screen.
    const glm::mat2 rs(glm::vec2(c * scale.x, s * scale.x), glm::vec2(-s * scale.y, c * scale.y));
    UiFrame out;
    out.A = A * rs;
    out.b = A * (pivot - rs * pivot) + b;
    return out;
  }

  /// The frame split into a screen angle, per-axis scale and a mirror flag, as quads
  /// can show it (skew from rotated children of unevenly scaled parents is dropped).
  struct Parts {
    float angle = 0;       // clockwise on screen, radians
    glm::vec2 scale{1.f};  // magnitudes
    bool mirrored = false; // flipped horizontally (a negative determinant)
  };
  Parts Decompose() const {
    Parts p;
    const glm::vec2 c0 = A[0], c1 = A[1];
    p.scale = {std::sqrt(c0.x * c0.x + c0.y * c0.y), std::sqrt(c1.x * c1.x + c1.y * c1.y)};
    p.mirrored = A[0][0] * A[1][1] - A[1][0] * A[0][1] < 0;
    p.angle = p.mirrored ? std::atan2(-c0.y, -c0.x) : std::atan2(c0.y, c0.x);
    return p;
  }

  /// The axis-aligned bounds of a local rect on screen.
  PixelRect Bounds(const PixelRect& r) const {
    glm::vec2 corners[4] = {Apply({r.x, r.y}), Apply({r.Right(), r.y}), Apply({r.x, r.Bottom()}),
                            Apply({r.Right(), r.Bottom()})};
    glm::vec2 lo = corners[0], hi = corners[0];
    for (auto& c : corners) {
      lo = glm::min(lo, c);
      hi = glm::max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
};

}  // namespace engine
