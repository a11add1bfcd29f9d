/*
 * Works out how many window pixels one canvas unit takes, and whether a canvas is the root of its
 * tree. The scale is a pure function of window, reference and mode.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  RegisterEnum<ScreenMatchMode>("ScreenMatchMode", {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                                    {"Expand", ScreenMatchMode::Expand},
                                                    {"Shrink", ScreenMatchMode::Shrink}});
  t.Base<Behaviour>();
  t.Field("sortingOrder", &Canvas::sortingOrder);
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("screenMatchMode", &Canvas::screenMatchMode);
  t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

float Canvas::ScaleFactorFor(glm::vec2 screen, glm::vec2 reference, ScreenMatchMode mode, float match) {
  // Without this an empty window would give a scale of 0, which callers divide by, or a logarithm
  // of 0.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  const float wr = screen.x / reference.x, hr = screen.y / reference.y;
  switch (mode) {
    case ScreenMatchMode::Expand: return std::min(wr, hr);
    case ScreenMatchMode::Shrink: return std::max(wr, hr);
    case ScreenMatchMode::MatchWidthOrHeight: {
      const float m = std::clamp(match, 0.f, 1.f);
      // Blending logarithms lets opposite ratios cancel: wr 2 and hr 0.5 with m 0.5 give 2^0 = 1,
      // where a plain mean would give 1.25.
      return std::exp2(std::log2(wr) * (1 - m) + std::log2(hr) * m);
    }
  }
  return 1;
}

bool Canvas::IsRootCanvas() const {
  // Starts at the parent, so the canvas does not find itself.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

}  // namespace engine
