#pragma once
// Pointer events for the UI. Once per frame (the UI module's BeginFrame, right after
// input is sampled, so fixed steps already see the result) it reads every touch of
// the Input — the mouse is the first touch — raycasts the canvases at each new press
// (topmost first: higher sortingOrder, then later siblings over earlier ones, children
// over their parent; CanvasGroup blocksRaycasts, RectMasks and inactive objects
// respected) and sends the events to the components of the object hit, or of its
// nearest parent that handles them:
//   down      on press, to the nearest IPointerDownHandler
//   up        on lift or cancel, to the nearest IPointerUpHandler found at the press
//   click     on lift, when the nearest IPointerClickHandler at the lift is the one of
//             the press and no drag took the press away
//   drag      begin / drag / end to the nearest object with a begin-drag or drag
//             handler, once the pointer has moved dragThreshold from its press (at
//             once for handlers that use no threshold). A drag that starts on another
//             object than the press (a pager under a button) cancels the press: the
//             button gets its up and no click.
// Each pointer keeps its targets from press to lift and no other pointer reaches
// them. A cancelled touch (focus loss, the system taking it) sends up and end-drag
// but no click. An exception from a handler is logged and the frame goes on.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Input;
struct Touch;
class UiSystem;

class EventSystem {
 public:
  explicit EventSystem(UiSystem& ui) : ui_(ui) {}

  /// The current runtime's event system; null without the UI module.
  static EventSystem* Current();

  /// Distance (reference units, scaled like a default canvas) a pointer moves from
  /// its press before a drag begins.
  float dragThreshold = 20;  // = 20

  void Process(const Input& input);

  /// Whether a pointer is over a UI raycast target now: -1 (the default) asks about the
  /// primary pointer, or where the mouse was last seen; otherwise a touch's finger id.
  bool IsPointerOverGameObject(int pointerId = -1) const;

  /// The object with the keyboard focus (an input field), or null.
  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  /// Moves the focus; the old object's IDeselectHandlers are told. A press that lands
  /// outside the selected object clears the selection.
  void SetSelectedGameObject(GameObject* go);

  /// Lets go of every pointer: up and end-drag where due, no clicks.
  void ReleaseAll();
  /// Whether this system follows a pressed pointer with this id.
  bool IsTracking(int pointerId) const;

 private:
  struct Pointer {
    int id = -1;
    glm::vec2 position{0.f};
    glm::vec2 pressPosition{0.f};
    Ref<GameObject> up, click, drag;
    bool dragging = false;
    bool useThreshold = true;
    bool eligibleForClick = false;
  };

  Pointer* Find(int id);
  void Press(const Touch& t);
  void Move(int id, glm::vec2 position);
  void Lift(int id, glm::vec2 position, bool mayClick);
  PointerEventData Data(const Pointer& p, glm::vec2 delta) const;

  UiSystem& ui_;
  std::vector<Pointer> pointers_;
  Ref<GameObject> selected_;
};

}  // namespace engine
