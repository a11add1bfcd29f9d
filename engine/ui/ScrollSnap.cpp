/*
 * Keeps one scroll offset in canvas units and places the content at minus that offset. A drag
 * moves the offset directly; otherwise LateUpdate eases it towards the current page. Releasing a
 * drag only picks the page through GoToScreen, and the easing then does the moving. Layout is
 * rerun every frame, so changes of viewport size or of active children are picked up.
 */
#include "engine/ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

void ScrollSnap::Describe(TypeBuilder<ScrollSnap>& t) {
  t.Base<Behaviour>();
  t.Field("content", &ScrollSnap::content);
  t.Field("startingScreen", &ScrollSnap::startingScreen);
  t.Field("snapSpeed", &ScrollSnap::snapSpeed);
  t.Field("swipeThreshold", &ScrollSnap::swipeThreshold);
  t.Field("swipeVelocity", &ScrollSnap::swipeVelocity);
  t.Field("onPageChange", &ScrollSnap::onPageChange);
  t.Method("CurrentPage", &ScrollSnap::CurrentPage);
  t.Method("PageCount", &ScrollSnap::PageCount);
  t.Method("GoToScreen", &ScrollSnap::GoToScreen);
  t.Method("JumpToScreen", &ScrollSnap::JumpToScreen);
  t.Method("NextScreen", &ScrollSnap::NextScreen);
  t.Method("PreviousScreen", &ScrollSnap::PreviousScreen);
}

void ScrollSnap::Awake() {
  // A content set beforehand is kept; the first child is only a fallback.
  if (!content && transform().childCount() > 0)
    content = transform().GetChild(0)->gameObject().GetComponent<RectTransform>();
}

int ScrollSnap::PageCount() const {
  const RectTransform* c = content.Get();
  if (!c) return 0;
  int n = 0;
  for (const Transform* child : c->transform().Children()) n += child->gameObject().activeSelf();
  return n;
}

// With no pages the upper bound is raised from -1 to 0, since std::clamp needs ordered bounds; the
// page is then 0.
int ScrollSnap::Clamp(int page) const { return std::clamp(page, 0, std::max(0, PageCount() - 1)); }

float ScrollSnap::PageWidth() const {
  const RectTransform* self = GetComponent<RectTransform>();
  return self ? self->Size().x : 0.f;
}

float ScrollSnap::ScrollPosition() const {
  const float w = PageWidth();
  return w > 0 ? scroll_ / w : 0.f;
}

void ScrollSnap::Start() { JumpToScreen(startingScreen); }

void ScrollSnap::GoToScreen(int page) {
  page_ = Clamp(page);
  onPageChange.Invoke(page_);
}

// Moving scroll_ together with page_ leaves LateUpdate nothing to ease, and the layout is already
// in place when listeners hear of the page.
void ScrollSnap::JumpToScreen(int page) {
  page_ = Clamp(page);
  scroll_ = static_cast<float>(page_) * PageWidth();
  Layout();
  onPageChange.Invoke(page_);
}

void ScrollSnap::Layout() {
  RectTransform* c = content.Get();
  if (!c) return;
  const float w = PageWidth();
  int i = 0;
  for (Transform* child : c->transform().Children()) {
    if (!child->gameObject().activeSelf()) continue;
    if (auto* page = child->gameObject().GetComponent<RectTransform>()) {
      page->anchorMin = {0, 0};
      page->anchorMax = {0, 1};
      page->pivot = {0, 0.5f};
      page->anchoredPosition = {w * static_cast<float>(i), 0};
      page->sizeDelta = {w, 0};
    }
    // Counted even for an active child without a RectTransform, which leaves an empty slot, so
    // that page indices agree with PageCount.
    ++i;
  }
  c->anchorMin = {0, 0};
  c->anchorMax = {0, 1};
  c->pivot = {0, 0.5f};
  c->sizeDelta = {w * static_cast<float>(i), 0};
  c->anchoredPosition = {-scroll_, 0};
}

void ScrollSnap::LateUpdate() {
  if (!dragging_) {
    const float target = static_cast<float>(page_) * PageWidth();
    // Exponential easing covers the same share of the distance per second at any frame rate. At
    // speed 14 and a 1/60 s frame, k is about 0.21. A negative speed counts as 0, which would
    // otherwise push the offset away from the target.
    const float k = 1 - std::exp(-std::max(0.f, snapSpeed) * Time::unscaledDeltaTime());
    scroll_ += (target - scroll_) * k;
    // Easing alone only creeps closer, so the last half unit is closed in one step.
    if (std::abs(target - scroll_) < 0.5f) scroll_ = target;
  }
  Layout();
}

void ScrollSnap::OnBeginDrag(const PointerEventData& eventData) {
  if (dragging_) return;  // one finger swipes at a time
  dragging_ = true;
  dragPointer_ = eventData.pointerId;
  dragStart_ = scroll_;
  velocity_ = 0;
  lastDragTime_ = Time::unscaledTime();
}

void ScrollSnap::OnDrag(const PointerEventData& eventData) {
  if (!dragging_ || eventData.pointerId != dragPointer_) return;
  const RectTransform* self = GetComponent<RectTransform>();
  const float pixels = self ? self->ScreenScale().x : 1.f;
  if (pixels <= 0) return;
  const float moved = -eventData.delta.x / pixels;  // a swipe to the left shows later pages
  const float w = PageWidth();
  // Allows half a page of overscroll at both ends: three pages of 400 units can scroll from -200
  // to 1000.
  scroll_ = std::clamp(scroll_ + moved, -0.5f * w, (static_cast<float>(std::max(0, PageCount() - 1)) + 0.5f) * w);
  const float now = Time::unscaledTime();
  // The floor of one millisecond avoids dividing by zero when two drag events read the same time.
  const float dt = std::max(now - lastDragTime_, 1e-3f);
  velocity_ = moved / dt;
  lastDragTime_ = now;
  Layout();
}

void ScrollSnap::OnEndDrag(const PointerEventData& eventData) {
  if (!dragging_ || eventData.pointerId != dragPointer_) return;
  dragging_ = false;
  dragPointer_ = -1;
  const float w = PageWidth();
  if (w <= 0) {
    GoToScreen(page_);
    return;
  }
  // A finger that rested before lifting is no flick.
  if (Time::unscaledTime() - lastDragTime_ > 0.1f) velocity_ = 0;
  const int from = static_cast<int>(std::lround(dragStart_ / w));
  int target = static_cast<int>(std::lround(scroll_ / w));
  const float dragged = scroll_ - dragStart_;
  if (target == from) {
    const bool longSwipe = std::abs(dragged) > swipeThreshold * w;
    // The last movement must agree with the whole drag, so a flick back towards the start does not
    // turn the page.
    const bool fastSwipe = std::abs(velocity_) > swipeVelocity && velocity_ * dragged > 0;
    // With 400-unit pages and a threshold of 0.15, dragging 80 units from page 1 ends at 480,
    // which still rounds to page 1; 80 exceeds 60, so the target becomes 2. GoToScreen clamps a
    // step past either end.
    if (longSwipe || fastSwipe) target += dragged > 0 ? 1 : -1;
  }
  GoToScreen(target);
}

}  // namespace engine
