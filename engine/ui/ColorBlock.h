#pragma once
// The tints of a control's colour transition, multiplied into its target graphic.
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Color.h"

namespace engine {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;   // = 1, scales the tint
  float fadeDuration = 0.1f;   // = 0.1 s (unscaled time); 0 changes at once

  static void Describe(TypeBuilder<ColorBlock>& t) {
    t.Field("normalColor", &ColorBlock::normalColor);
    t.Field("pressedColor", &ColorBlock::pressedColor);
    t.Field("disabledColor", &ColorBlock::disabledColor);
    t.Field("colorMultiplier", &ColorBlock::colorMultiplier);
    t.Field("fadeDuration", &ColorBlock::fadeDuration);
  }
};

}  // namespace engine
