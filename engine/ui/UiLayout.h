#pragma once
// How a UI element's place on screen is found: the canvas gives the root node, each
// object below it one step (its RectTransform's rect inside the parent's, its
// Transform's scale and rotation about the pivot, its CanvasGroups and RectMask).
// The draw list, the raycasts and RectTransform's queries all go through here, so
// what is drawn is what is hit.
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/PixelRect.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;

class UiLayout {
 public:
  struct Node {
    UiFrame frame;                  // own space to window pixels
    PixelRect rect;                 // own rect in own space
    float alpha = 1;                // CanvasGroups multiplied
    bool blocksRaycasts = true;
    bool interactable = true;
    std::optional<PixelRect> clip;  // window pixels, from RectMasks
  };

  /// The root node of a canvas for a window of `screen` pixels; the canvas object's
  /// own groups and mask apply.
  static Node Root(const Canvas& canvas, glm::vec2 screen, std::vector<Graphic*>* graphics = nullptr);
  /// The node of a root without a canvas: a default canvas.
  static Node DefaultRoot(const GameObject& root, glm::vec2 screen);
  /// The node of `go` below `parent`. Graphics of the object are appended to
  /// `graphics` when given (enabled ones only), in component order.
  static Node Step(const Node& parent, const GameObject& go, std::vector<Graphic*>* graphics = nullptr);
  /// The node of any object, walking down from its root canvas (or its root).
  static Node Resolve(const GameObject& go, glm::vec2 screen);
  /// The pivot of `go`'s rect in `node` (its own node).
  static glm::vec2 Center(const Node& node) {
    return {node.rect.x + node.rect.width * 0.5f, node.rect.y + node.rect.height * 0.5f};
  }
  static std::optional<PixelRect> Intersect(const std::optional<PixelRect>& a, const PixelRect& b);

 private:
  static void ApplyOwn(Node& node, const GameObject& go, std::vector<Graphic*>* graphics);
};

}  // namespace engine
