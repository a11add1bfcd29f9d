#pragma once
// A rectangle in pixels of a render target, origin at the target's top-left corner,
// y growing downwards (the way UI layouts and touch positions are measured).

namespace engine {

struct PixelRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  float Right() const { return x + width; }
  float Bottom() const { return y + height; }
  bool Contains(float px, float py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace engine
