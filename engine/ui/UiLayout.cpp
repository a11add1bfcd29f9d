/*
 * Computes an element's layout node from the top down: Root or DefaultRoot makes the first node
 * from the window size and canvas scale, and Step derives a child's node from its parent's. Both
 * end in ApplyOwn, which folds in the object's own groups and mask and can gather its graphics in
 * the same pass. Resolve does the whole walk for a single object.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Clockwise-on-screen angle of a rotation about z. Positive z turns counter-clockwise on
// screen, as in a y-up editor; the UI's y points down, hence the sign.
float ScreenAngle(const glm::quat& q) {
  if (q.x == 0 && q.y == 0 && q.z == 0) return 0;
  // A quarter turn about z (w = z = 0.7071) gives -atan2(1, 0), about -1.571.
  return -std::atan2(2.f * (q.w * q.z + q.x * q.y), 1.f - 2.f * (q.y * q.y + q.z * q.z));
}

RectTransform* RectOf(const GameObject& go) {
  static const TypeInfo* type = &TypeOf<RectTransform>();
  for (auto& c : go.Components())
    if (&c->GetType() == type && !c->IsDying()) return static_cast<RectTransform*>(c.get());
  return nullptr;
}

}  // namespace

// No value in `a` means unclipped, so the result is `b`. Rects that do not meet give a zero-sized
// rect, because an empty optional would lift the clip: x spans 0..10 and 20..30 give x0 = 20, x1 =
// 10 and width 0.
std::optional<PixelRect> UiLayout::Intersect(const std::optional<PixelRect>& a, const PixelRect& b) {
  if (!a) return b;
  const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  const float x1 = std::min(a->Right(), b.Right()), y1 = std::min(a->Bottom(), b.Bottom());
  return PixelRect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Frame and rect must be set beforehand, as the mask's bounds come from them. Groups apply in
// component order, and one with ignoreParentGroups replaces what was gathered so far, including
// earlier groups on the same object.
void UiLayout::ApplyOwn(Node& node, const GameObject& go, std::vector<Graphic*>* graphics) {
  static const TypeInfo* groupType = &TypeOf<CanvasGroup>();
  static const TypeInfo* maskType = &TypeOf<RectMask>();
  static const TypeInfo* rectType = &TypeOf<RectTransform>();
  static const TypeInfo* transformType = &TypeOf<Transform>();
  bool masked = false;
  for (auto& owned : go.Components()) {
    Component* c = owned.get();
    if (c->IsDying()) continue;
    const TypeInfo* type = &c->GetType();
    if (type == rectType || type == transformType) continue;
    if (type == groupType) {
      auto* g = static_cast<CanvasGroup*>(c);
      if (!g->enabled()) continue;
      if (g->ignoreParentGroups) {
        node.alpha = g->alpha;
        node.blocksRaycasts = g->blocksRaycasts;
        node.interactable = g->interactable;
      } else {
        node.alpha *= g->alpha;
        node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
        node.interactable = node.interactable && g->interactable;
      }
    } else if (type == maskType) {
      masked = masked || c->enabled();
    } else if (graphics) {
      // By the registered bases: a dynamic_cast per component of every laid-out
      // object showed in the frame.
      if (auto* g = GameObject::As<Graphic>(c); g && g->enabled()) graphics->push_back(g);
    }
  }
  // Clamped once after the last group, so alphas 2 and 0.25 on one object give 0.5, not 0.25.
  node.alpha = std::clamp(node.alpha, 0.f, 1.f);
  if (masked) node.clip = Intersect(node.clip, node.frame.Bounds(node.rect));
}

UiLayout::Node UiLayout::Root(const Canvas& canvas, glm::vec2 screen, std::vector<Graphic*>* graphics) {
  Node node;
  const float scale = canvas.ScaleFactor(screen);
  node.frame.A = glm::mat2(scale);
  // The rect is in canvas units: a 540 x 960 window at scale 0.5 gives 1080 x 1920.
  node.rect = {0, 0, screen.x / scale, screen.y / scale};
  ApplyOwn(node, canvas.gameObject(), graphics);
  return node;
}

UiLayout::Node UiLayout::DefaultRoot(const GameObject& root, glm::vec2 screen) {
  Node node;
  const float scale = Canvas::DefaultScaleFactor(screen);
  node.frame.A = glm::mat2(scale);
  node.rect = {0, 0, screen.x / scale, screen.y / scale};
  ApplyOwn(node, root, nullptr);
  return node;
}

UiLayout::Node UiLayout::Step(const Node& parent, const GameObject& go, std::vector<Graphic*>* graphics) {
  Node node;
  node.alpha = parent.alpha;
  node.blocksRaycasts = parent.blocksRaycasts;
  node.interactable = parent.interactable;
  node.clip = parent.clip;
  glm::vec2 pivot;
  if (RectTransform* rt = RectOf(go)) {
    node.rect = rt->ComputeRect(parent.rect);
    pivot = rt->PivotPoint(node.rect);
  } else {
    node.rect = parent.rect;
    pivot = Center(node);
  }
  const Transform& t = go.transform();
  const glm::vec2 scale(t.localScale().x, t.localScale().y);
  const float angle = ScreenAngle(t.localRotation());
  node.frame = (angle == 0 && scale == glm::vec2(1.f)) ? parent.frame : parent.frame.Then(pivot, angle, scale);
  ApplyOwn(node, go, graphics);
  return node;
}

UiLayout::Node UiLayout::Resolve(const GameObject& go, glm::vec2 screen) {
  // The chain from `go` up to its root canvas (the topmost canvas above), or its root.
  std::vector<const GameObject*> chain;
  const Canvas* rootCanvas = nullptr;
  size_t rootIndex = 0;
  // A later find overwrites an earlier one, so the topmost canvas wins and nested ones become
  // ordinary steps.
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    chain.push_back(&t->gameObject());
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) {
      rootCanvas = c;
      rootIndex = chain.size() - 1;
    }
  }
  if (!rootCanvas) rootIndex = chain.size() - 1;
  Node node = rootCanvas ? Root(*rootCanvas, screen) : DefaultRoot(*chain[rootIndex], screen);
  // Runs from just below the root to `go` at index 0: for a chain of button, panel, canvas,
  // rootIndex is 2 and the steps are panel, then button.
  for (size_t i = rootIndex; i-- > 0;) node = Step(node, *chain[i]);
  return node;
}

}  // namespace engine
