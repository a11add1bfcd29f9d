/*
 * Turns anchors, pivot and offsets into a rect, and answers questions about where that rect lands
 * on screen. ComputeRect is plain arithmetic on a given parent rect. The queries instead resolve
 * the element through UiLayout at the current screen size on every call, keeping nothing between
 * calls, then use the node's rect for own units and its frame for window pixels.
 */
#include "engine/ui/RectTransform.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  t.Base<Component>();
  t.Field("anchorMin", &RectTransform::anchorMin);
  t.Field("anchorMax", &RectTransform::anchorMax);
  t.Field("pivot", &RectTransform::pivot);
  t.Field("anchoredPosition", &RectTransform::anchoredPosition);
  t.Field("sizeDelta", &RectTransform::sizeDelta);
  // For automation: where a tap on this element lands, in window pixels.
  t.Method("ScreenCenter", &RectTransform::GetScreenCenter);
}

// In an 800x600 parent at the origin, the default values give a box of zero size at (400, 300), a
// size of 100x100 and so a top-left corner of (350, 250). With anchors 0 to 1 and a sizeDelta of
// -20, the width is 780 and x is 10.
PixelRect RectTransform::ComputeRect(const PixelRect& parent) const {
  const float ax0 = parent.x + anchorMin.x * parent.width, ax1 = parent.x + anchorMax.x * parent.width;
  const float ay0 = parent.y + anchorMin.y * parent.height, ay1 = parent.y + anchorMax.y * parent.height;
  const float w = ax1 - ax0 + sizeDelta.x, h = ay1 - ay0 + sizeDelta.y;
  const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
  const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

void RectTransform::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

// Size is the anchor box plus sizeDelta, so adding the missing difference reaches the wanted size
// whatever the anchors are. Filling an 800-wide parent, a request for 300 takes sizeDelta.x from 0
// to -500.
void RectTransform::SetSize(glm::vec2 size) {
  const UiLayout::Node node = UiLayout::Resolve(gameObject(), UiSystem::CurrentScreenSize());
  sizeDelta += size - glm::vec2(node.rect.width, node.rect.height);
}

glm::vec2 RectTransform::Size() const {
  const UiLayout::Node node = UiLayout::Resolve(gameObject(), UiSystem::CurrentScreenSize());
  return {node.rect.width, node.rect.height};
}

PixelRect RectTransform::GetScreenRect() const {
  const UiLayout::Node node = UiLayout::Resolve(gameObject(), UiSystem::CurrentScreenSize());
  return node.frame.Bounds(node.rect);
}

PixelRect RectTransform::GetCanvasRect() const {
  const glm::vec2 screen = UiSystem::CurrentScreenSize();
  const UiLayout::Node node = UiLayout::Resolve(gameObject(), screen);
  // The root canvas maps its units to pixels by one uniform factor.
  const Canvas* root = nullptr;
  // The walk goes on past the first canvas found, so the topmost one wins over nested ones.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  const float scale = root ? root->ScaleFactor(screen) : Canvas::DefaultScaleFactor(screen);
  const PixelRect px = node.frame.Bounds(node.rect);
  return {px.x / scale, px.y / scale, px.width / scale, px.height / scale};
}

glm::vec2 RectTransform::GetScreenCenter() const {
  const UiLayout::Node node = UiLayout::Resolve(gameObject(), UiSystem::CurrentScreenSize());
  return node.frame.Apply(UiLayout::Center(node));
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const {
  const UiLayout::Node node = UiLayout::Resolve(gameObject(), UiSystem::CurrentScreenSize());
  glm::vec2 p;
  // On failure `local` is left untouched, so callers must test the result before using it.
  if (!node.frame.Invert(screen, p)) return false;
  local = p - glm::vec2(node.rect.x, node.rect.y);
  return true;
}

glm::vec2 RectTransform::LocalPointToScreen(glm::vec2 local) const {
  const UiLayout::Node node = UiLayout::Resolve(gameObject(), UiSystem::CurrentScreenSize());
  return node.frame.Apply(local + glm::vec2(node.rect.x, node.rect.y));
}

glm::vec2 RectTransform::ScreenScale() const {
  const UiLayout::Node node = UiLayout::Resolve(gameObject(), UiSystem::CurrentScreenSize());
  return node.frame.Decompose().scale;
}

}  // namespace engine
