/*
 * Turns the touches of a frame into calls on UI handler interfaces. Process drives it, with one
 * entry in pointers_ per finger: Press raycasts where the finger went down and settles which
 * objects will get the up, click and drag calls, Move decides when the press becomes a drag, and
 * Lift ends it and decides whether it was a click. Targets are kept as Refs and checked again at
 * each send, so objects that are gone or inactive are skipped. Handlers may call back in here, so
 * state is updated before a call goes out.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <exception>

#include "engine/object/GameObject.h"
#include "engine/object/Guarded.h"
#include "engine/object/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDeselectHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

template <class H>
std::vector<H*> HandlersOn(const GameObject& go) {
  std::vector<H*> out;
  for (auto& c : go.Components())
    if (auto* h = dynamic_cast<H*>(c.get()); h && !c->IsDying() && c->isActiveAndEnabled()) out.push_back(h);
  return out;
}

template <class H>
bool Handles(const GameObject& go) {
  for (auto& c : go.Components())
    if (dynamic_cast<H*>(c.get()) && !c->IsDying() && c->isActiveAndEnabled()) return true;
  return false;
}

// Walks up from the hit object to the first one with an active handler of any of the given types.
// Each kind of event is looked up by itself, so a press on a button inside a draggable panel can
// click the button and drag the panel.
template <class... H>
Ref<GameObject> Nearest(GameObject* hit) {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if ((Handles<H>(t->gameObject()) || ...)) return Ref<GameObject>(&t->gameObject());
  return {};
}

// Calls `fn` on every handler of type H on the target, if it is still there and active.
template <class H, class F>
void Send(const Ref<GameObject>& target, const char* what, F&& fn) {
  GameObject* go = target.Get();
  if (!go || !go->activeInHierarchy()) return;
  // The handlers are collected before the first call, so one that adds a component does not
  // disturb the walk over Components().
  for (H* h : HandlersOn<H>(*go)) {
    auto* c = dynamic_cast<Component*>(h);
    Guarded(*c, what, [&] { fn(*h); });
  }
}

bool IsUnder(const GameObject& go, const GameObject& ancestor) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

}  // namespace

EventSystem* EventSystem::Current() {
  UiSystem* ui = UiSystem::Current();
  return ui ? &ui->Events() : nullptr;
}

PointerEventData EventSystem::Data(const Pointer& p, glm::vec2 delta) const {
  PointerEventData d;
  d.pointerId = p.id;
  d.position = p.position;
  d.delta = delta;
  d.pressPosition = p.pressPosition;
  d.dragging = p.dragging;
  return d;
}

EventSystem::Pointer* EventSystem::Find(int id) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == id; });
  return it == pointers_.end() ? nullptr : &*it;
}

// Handles each touch by its phase, then lets go of entries that no touch accounts for. Only an
// Ended touch can click; the other endings pass false to Lift.
void EventSystem::Process(const Input& input) {
  std::vector<int> seen;
  for (int i = 0; i < input.TouchCount(); ++i) {
    const Touch t = input.GetTouch(i);
    seen.push_back(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began:
        if (Pointer* p = Find(t.fingerId)) Lift(t.fingerId, p->position, false);  // a press we never saw end
        Press(t);
        break;
      case TouchPhase::Moved: Move(t.fingerId, t.position); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended:
        // Brings the entry to the final position first, so a last stretch of movement can still
        // start or continue a drag before the lift.
        Move(t.fingerId, t.position);
        Lift(t.fingerId, t.position, true);
        break;
      case TouchPhase::Canceled:
        if (Pointer* p = Find(t.fingerId)) Lift(t.fingerId, p->position, false);
        break;
    }
  }
  // Pointers whose touch is gone without an ending (a new Input, say) are let go.
  std::vector<int> stale;
  for (const Pointer& p : pointers_)
    if (std::find(seen.begin(), seen.end(), p.id) == seen.end()) stale.push_back(p.id);
  // Ids are gathered beforehand because Lift erases from pointers_, and each is looked up again
  // because a handler may have released it already.
  for (int id : stale)
    if (Pointer* p = Find(id)) Lift(id, p->position, false);
}

void EventSystem::Press(const Touch& t) {
  // A touch that went down and moved within one frame went down where it started.
  const glm::vec2 origin = t.position - t.deltaPosition;
  GameObject* hit = ui_.Raycast(origin);
  // A press outside the selected object, or on nothing, drops the selection before OnPointerDown
  // is sent. A press on one of its children keeps it.
  if (GameObject* sel = selected_.Get(); sel && (!hit || !IsUnder(*hit, *sel))) SetSelectedGameObject(nullptr);

  Pointer p;
  p.id = t.fingerId;
  p.position = p.pressPosition = origin;
  p.up = Nearest<IPointerUpHandler>(hit);
  p.click = Nearest<IPointerClickHandler>(hit);
  p.drag = Nearest<IBeginDragHandler, IDragHandler>(hit);
  p.eligibleForClick = static_cast<bool>(p.click);
  // One handler that answers false is enough to make the drag start at the first movement.
  if (GameObject* d = p.drag.Get())
    for (IDragHandler* h : HandlersOn<IDragHandler>(*d)) p.useThreshold = p.useThreshold && h->UsesDragThreshold();
  const Ref<GameObject> down = Nearest<IPointerDownHandler>(hit);
  // Stored before the send, so a handler that asks IsTracking or calls ReleaseAll during
  // OnPointerDown finds this pointer.
  pointers_.push_back(p);
  const PointerEventData data = Data(p, {0, 0});
  Send<IPointerDownHandler>(down, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // Catches up on movement in the frame of the press: position {120, 50} with delta {20, 0}
  // pressed at {100, 50} and now moves 20 pixels, which may start a drag at once.
  Move(p.id, t.position);
}

// Handlers may press, lift or release pointers, so the entry is looked up again after
// every send instead of being held across one.
void EventSystem::Move(int id, glm::vec2 position) {
  Pointer* p = Find(id);
  if (!p || position == p->position) return;
  const glm::vec2 delta = position - p->position;
  p->position = position;
  if (!p->drag) return;
  if (!p->dragging) {
    // Scaled from canvas units to pixels. In a 540 x 960 window the factor is 0.5, so a threshold
    // of 10 would mean 5 pixels.
    const float threshold = dragThreshold * Canvas::DefaultScaleFactor(ui_.ScreenSize());
    if (p->useThreshold && glm::length(position - p->pressPosition) < threshold) return;
    p->dragging = true;
    Ref<GameObject> cancelled;
    // If one object takes the click, the up and the drag, its press goes on and may still end in a
    // click. Otherwise the click is lost, and another object waiting for the up gets it now;
    // clearing p->up keeps Lift from sending it twice.
    if (p->click != p->drag || p->up != p->drag) {
      // The drag takes the press away from the button under it.
      p->eligibleForClick = false;
      if (p->up && p->up != p->drag) {
        cancelled = p->up;
        p->up.Reset();
      }
    }
    const Pointer snapshot = *p;
    const PointerEventData data = Data(snapshot, delta);
    if (cancelled) Send<IPointerUpHandler>(cancelled, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    Send<IBeginDragHandler>(snapshot.drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    p = Find(id);
    if (!p) return;
  }
  // The movement that starts a drag gets here too, so OnBeginDrag is followed by OnDrag with the
  // same delta.
  const Pointer snapshot = *p;
  const PointerEventData data = Data(snapshot, delta);
  Send<IDragHandler>(snapshot.drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Lift(int id, glm::vec2 position, bool mayClick) {
  Pointer* found = Find(id);
  if (!found) return;
  Pointer p = *found;
  // Removed before any handler runs, so that a handler which calls ReleaseAll cannot end the same
  // pointer twice. The local copy serves the sends, in the order up, click, end of drag.
  std::erase_if(pointers_, [&](const Pointer& q) { return q.id == id; });
  p.position = position;
  const PointerEventData data = Data(p, {0, 0});
  Send<IPointerUpHandler>(p.up, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  if (mayClick && p.eligibleForClick && p.click) {
    // The finger must come up over the same click target; sliding off a button before letting go
    // cancels the click.
    if (Nearest<IPointerClickHandler>(ui_.Raycast(position)) == p.click)
      Send<IPointerClickHandler>(p.click, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (p.dragging) Send<IEndDragHandler>(p.drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

// Takes the last entry until none is left instead of iterating, because handlers may remove
// entries meanwhile.
void EventSystem::ReleaseAll() {
  while (!pointers_.empty()) Lift(pointers_.back().id, pointers_.back().position, false);
}

bool EventSystem::IsTracking(int pointerId) const {
  return std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == pointerId; });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const Input& input = Input::Current();
  glm::vec2 position = input.MousePosition();
  // An id of -1 asks about the mouse position; any other id must belong to a current touch, or the
  // answer is false.
  if (pointerId != -1) {
    bool found = false;
    for (int i = 0; i < input.TouchCount() && !found; ++i) {
      const Touch t = input.GetTouch(i);
      if (t.fingerId == pointerId) {
        position = t.position;
        found = true;
      }
    }
    if (!found) return false;
  }
  return ui_.Raycast(position) != nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  if (selected_.Get() == go) return;
  const Ref<GameObject> old = selected_;
  // Set before OnDeselect goes out, so the handler already sees the new selection, and selecting
  // the same object again from there returns early.
  selected_ = Ref<GameObject>(go);
  Send<IDeselectHandler>(old, "OnDeselect", [](IDeselectHandler& h) { h.OnDeselect(); });
}

}  // namespace engine
