#pragma once
// One screen-space rectangle of the UI pass, in pixels of its target with the origin at
// the top-left. Quads draw in list order, alpha blended, no depth.
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Color.h"
#include "engine/render/PixelRect.h"
#include "engine/render/RenderHandles.h"

namespace engine {

struct UiQuad {
  PixelRect rect;
  glm::vec4 uv{0, 0, 1, 1};  // u0, v0 (top-left corner), u1, v1 (bottom-right)
  Color color{1, 1, 1, 1};   // multiplies the texture
  TextureHandle texture;     // sprite, font atlas or render texture; none = plain colour
  std::optional<PixelRect> clip;  // pixels outside are not drawn (scroll views, masks)
  float rotation = 0;             // radians, clockwise on screen, about the pivot
  glm::vec2 pivot{0.5f, 0.5f};    // within rect: (0,0) top-left, (1,1) bottom-right
};

}  // namespace engine
