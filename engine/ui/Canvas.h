#pragma once
// A screen-space canvas: the root of a UI tree drawn over the 3D view. Its rect is the
// window in canvas units: the window size divided by the scale factor, which comes
// from the reference resolution as follows:
//   Expand (the default)  min(w / refW, h / refH): the whole reference area is always
//                         visible; a taller or wider window adds room on one axis.
//   Shrink                max(w / refW, h / refH): the reference area covers the window.
//   MatchWidthOrHeight    the two ratios blended in log space by matchWidthOrHeight
//                         (0: width, 1: height).
// Canvases draw by sortingOrder (higher on top); equal orders draw in the order they
// woke. A canvas under another canvas is drawn as part of its parent.
#include <glm/vec2.hpp>

#include "engine/object/Behaviour.h"

namespace engine {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas final : public Behaviour {
 public:
  static void Describe(TypeBuilder<Canvas>& t);

  int sortingOrder = 0;                                  // = 0
  glm::vec2 referenceResolution{1080.f, 1920.f};         // = 1080 x 1920
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0.5f;                       // = 0.5, MatchWidthOrHeight only

  /// Window pixels per canvas unit for a window of this size.
  float ScaleFactor(glm::vec2 screen) const {
    return ScaleFactorFor(screen, referenceResolution, screenMatchMode, matchWidthOrHeight);
  }
  static float ScaleFactorFor(glm::vec2 screen, glm::vec2 reference, ScreenMatchMode mode, float match);
  /// The scale of a canvas with the defaults (objects outside every canvas use it).
  static float DefaultScaleFactor(glm::vec2 screen) {
    return ScaleFactorFor(screen, {1080.f, 1920.f}, ScreenMatchMode::Expand, 0.5f);
  }
  /// No Canvas above this one.
  bool IsRootCanvas() const;
};

}  // namespace engine
