#pragma once
// Nine-slice panels: a sprite whose corners keep their size while the edges stretch
// along one axis and the centre along both.
#include <array>

#include <glm/vec4.hpp>

#include "engine/render/UiQuad.h"

namespace engine {

/// Splits `base` (its rect, uv rect, colour, texture and clip) into 3 x 3 quads, listed
/// row by row from the top-left. `border` is left, top, right, bottom in screen pixels;
/// `uvBorder` the same edges in uv units of the sprite. When the rect is smaller than its
/// borders the borders shrink in proportion, so the corners meet and never overlap.
/// Pieces that come out empty have zero width or height and draw nothing.
std::array<UiQuad, 9> NineSlice(const UiQuad& base, glm::vec4 border, glm::vec4 uvBorder);

}  // namespace engine
