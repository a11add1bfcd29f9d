#pragma once
// The rectangle of a UI element, beside the object's Transform. UI space is in canvas
// units with the origin at the top-left and y growing downwards, like the screen and
// touch positions: anchor (0, 0) is the parent's top-left corner, (1, 1) its
// bottom-right, and a positive anchoredPosition.y moves the element down.
//
// The rect is computed from the parent's rect: the anchors pick a box inside it, the
// size is the box's size plus sizeDelta, and the pivot (0..1 within the element) sits
// at the box's pivot point plus anchoredPosition. The Transform's local scale and z
// rotation apply about the pivot (and to the children); its local position is not used
// by the UI.
#include <glm/vec2.hpp>

#include "engine/object/Component.h"
#include "engine/render/PixelRect.h"

namespace engine {

class RectTransform final : public Component {
 public:
  static void Describe(TypeBuilder<RectTransform>& t);

  glm::vec2 anchorMin{0.5f, 0.5f};         // = centre
  glm::vec2 anchorMax{0.5f, 0.5f};         // = centre
  glm::vec2 pivot{0.5f, 0.5f};             // = centre
  glm::vec2 anchoredPosition{0.f, 0.f};    // canvas units
  glm::vec2 sizeDelta{100.f, 100.f};       // canvas units

  /// This element's rect inside a parent rect (both in the parent's space).
  PixelRect ComputeRect(const PixelRect& parent) const;
  /// The pivot point of a rect this element computed.
  glm::vec2 PivotPoint(const PixelRect& rect) const {
    return {rect.x + pivot.x * rect.width, rect.y + pivot.y * rect.height};
  }

  /// Anchors at the parent's corners, no offsets: the element fills its parent.
  void StretchToParent();
  /// Sets sizeDelta so the element's size is `size` with its current anchors.
  void SetSize(glm::vec2 size);

  // Queries through the chain up to the root canvas, at the UI's current screen size.
  // An element outside every canvas is laid out in a default one.

  /// Width and height in this element's own units.
  glm::vec2 Size() const;
  /// Axis-aligned bounds in the root canvas's units (origin top-left).
  PixelRect GetCanvasRect() const;
  /// Axis-aligned bounds in window pixels (origin top-left).
  PixelRect GetScreenRect() const;
  /// The centre of the rect in window pixels.
  glm::vec2 GetScreenCenter() const;
  /// A window point in this element's own units, relative to its rect's top-left
  /// corner; false when the element is scaled to nothing.
  bool ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const;
  /// A point relative to the rect's top-left corner, in window pixels.
  glm::vec2 LocalPointToScreen(glm::vec2 local) const;
  /// Window pixels per own unit along x and y (canvas scale times Transform scales).
  glm::vec2 ScreenScale() const;
};

}  // namespace engine
