#pragma once
// What a graphic gets to lay out its quads: the element's rect on screen before its
// rotation (the UI system rotates, mirrors, fades and clips the quads afterwards) and
// its scale from canvas units to pixels.
#include <glm/vec2.hpp>

#include "engine/render/PixelRect.h"

namespace engine {

class UiSystem;

struct UiDrawContext {
  PixelRect rect;          // window pixels, unrotated
  glm::vec2 scale{1.f};    // pixels per canvas unit along x and y
  UiSystem* ui = nullptr;  // textures and fonts; may be null (then no textures)
};

}  // namespace engine
