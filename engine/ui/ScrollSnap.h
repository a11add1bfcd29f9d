#pragma once
// A pager: the active children of `content` are pages laid side by side, each as wide
// as this element (the viewport; give it a RectMask to hide the neighbours). A swipe
// drags the pages; on release the pager snaps to the nearest page, or one page on in
// the swipe's direction when the swipe was long (swipeThreshold of a page) or fast
// (swipeVelocity) but did not reach the next page's half. GoToScreen and the
// Next/Previous operations send it to a page; each time it is sent to one — at start,
// by a call or by a swipe's release, the same page included — onPageChange is raised
// with that page. The pager owns the layout of content and pages: it sets their
// anchors, sizes and positions each frame. Times are unscaled.
#include "engine/events/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollSnap final : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  static void Describe(TypeBuilder<ScrollSnap>& t);

  Ref<RectTransform> content;        // = none: the first child
  int startingScreen = 0;            // = 0
  float snapSpeed = 14;              // = 14 per second: how fast it settles (exponential)
  float swipeThreshold = 0.15f;      // = 0.15 of a page
  float swipeVelocity = 1500;        // = 1500 canvas units per second
  Event<int> onPageChange;

  /// The page it shows or is moving to.
  int CurrentPage() const { return page_; }
  int PageCount() const;
  /// Sends it to a page (clamped), moving there over the next frames.
  void GoToScreen(int page);
  /// The same without the movement: it is there at once.
  void JumpToScreen(int page);
  void NextScreen() { GoToScreen(page_ + 1); }
  void PreviousScreen() { GoToScreen(page_ - 1); }
  bool IsDragging() const { return dragging_; }
  /// How far the pages are scrolled, in pages (2.5: halfway between pages 2 and 3).
  float ScrollPosition() const;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnBeginDrag(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnEndDrag(const PointerEventData& eventData) override;

 private:
  float PageWidth() const;
  void Layout();
  int Clamp(int page) const;
  int page_ = 0;
  float scroll_ = 0;       // canvas units; page * width at rest
  bool dragging_ = false;
  int dragPointer_ = -1;
  float dragStart_ = 0;
  float velocity_ = 0;     // canvas units per second, + towards later pages
  float lastDragTime_ = 0;
};

}  // namespace engine
