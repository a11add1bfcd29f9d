/*
 * Turns the position of one finger into a stick value and a handle position. OnPointerDown claims
 * the pointer, and Follow then finds that finger in the input and passes its position to Track, or
 * calls Release when it has lifted or gone. pointer_, value_ and the handle are reset together in
 * Release, which the disable, focus and pause callbacks also use.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Joystick::Describe(TypeBuilder<Joystick>& t) {
  RegisterEnum<JoystickMode>("JoystickMode", {{"Fixed", JoystickMode::Fixed}, {"Floating", JoystickMode::Floating}});
  RegisterEnum<AxisOptions>("AxisOptions", {{"Both", AxisOptions::Both},
                                            {"Horizontal", AxisOptions::Horizontal},
                                            {"Vertical", AxisOptions::Vertical}});
  t.Base<Behaviour>();
  t.Field("mode", &Joystick::mode);
  t.Field("axisOptions", &Joystick::axisOptions);
  t.Field("handleRange", &Joystick::handleRange);
  t.Field("deadZone", &Joystick::deadZone);
  t.Field("hideWhenIdle", &Joystick::hideWhenIdle);
  t.Field("background", &Joystick::background);
  t.Field("handle", &Joystick::handle);
  t.Method("Horizontal", &Joystick::Horizontal);
  t.Method("Vertical", &Joystick::Vertical);
  t.Method("IsHeld", &Joystick::IsHeld);
}

void Joystick::Awake() { ShowBackground(false); }

void Joystick::OnEnable() {
  if (UiSystem* ui = UiSystem::Current()) ui->AddJoystick(*this);
}

void Joystick::OnDisable() {
  // Lets go first: once removed from the UI system, the stick would not be told of its finger
  // lifting.
  Release();
  if (UiSystem* ui = UiSystem::Current()) ui->RemoveJoystick(*this);
}

void Joystick::OnApplicationFocus(bool focused) {
  if (!focused) Release();
}

void Joystick::OnApplicationPause(bool paused) {
  if (paused) Release();
}

void Joystick::ShowBackground(bool show) {
  // Only a Floating stick with hideWhenIdle set can hide; otherwise every request becomes a show.
  if (mode != JoystickMode::Floating || !hideWhenIdle) show = true;
  if (RectTransform* bg = background.Get(); bg && bg->gameObject().activeSelf() != show) bg->gameObject().SetActive(show);
}

void Joystick::Release() {
  pointer_ = -1;
  value_ = {0, 0};
  if (RectTransform* h = handle.Get()) h->anchoredPosition = {0, 0};
  ShowBackground(false);
}

void Joystick::OnPointerDown(const PointerEventData& eventData) {
  // While one finger holds the stick, presses by others are ignored.
  if (IsHeld() || !isActiveAndEnabled()) return;
  RectTransform* bg = background.Get();
  if (!bg) return;
  pointer_ = eventData.pointerId;
  if (mode == JoystickMode::Floating) {
    // The background's centre goes under the finger, in its parent's units.
    if (Transform* parent = bg->transform().parent())
      if (RectTransform* area = parent->gameObject().GetComponent<RectTransform>()) {
        glm::vec2 local;
        if (area->ScreenPointToLocal(eventData.pressPosition, local)) {
          // With both anchors at the parent's (0, 0) and the pivot in the middle, anchoredPosition
          // places the centre. This overwrites the anchors and pivot the background had.
          bg->anchorMin = bg->anchorMax = {0, 0};
          bg->pivot = {0.5f, 0.5f};
          bg->anchoredPosition = local;
        }
      }
    ShowBackground(true);
  }
  // Fixed: the press already counts. A finger that moved within its first frame is
  // followed from its touch right after this, in the same frame.
  Track(eventData.position);
}

void Joystick::Follow(const Input& input) {
  if (!IsHeld()) return;
  for (int i = 0; i < input.TouchCount(); ++i) {
    const Touch t = input.GetTouch(i);
    if (t.fingerId != pointer_) continue;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) Release();
    else Track(t.position);
    return;
  }
  Release();  // its touch is gone
}

void Joystick::Track(glm::vec2 screen) {
  RectTransform* bg = background.Get();
  if (!bg) {
    Release();
    return;
  }
  // With a background 200 wide, handleRange 1 and a scale of 2, the radius is 100 units or 200
  // pixels. A finger 120 pixels right of the centre and 160 below it gives (0.6, -0.8), and the
  // handle goes to (60, 80).
  const float radius = bg->Size().x * 0.5f * handleRange;  // background units
  const glm::vec2 pixels = bg->ScreenScale();
  const glm::vec2 center = bg->GetScreenCenter();
  // Without a usable size there is nothing to divide by, so the last value stays.
  if (radius <= 0 || pixels.x <= 0 || pixels.y <= 0) return;
  // Screen y grows downwards; the stick's y is up.
  glm::vec2 v((screen.x - center.x) / (radius * pixels.x), -(screen.y - center.y) / (radius * pixels.y));
  // The unused axis is dropped before the length is taken, so the dead zone and the clamp see only
  // the axis in use.
  if (axisOptions == AxisOptions::Horizontal) v.y = 0;
  if (axisOptions == AxisOptions::Vertical) v.x = 0;
  const float magnitude = std::sqrt(v.x * v.x + v.y * v.y);
  // Values past the dead zone are not rescaled: with deadZone 0.2, a length of 0.2 reads zero and
  // 0.21 stays 0.21.
  if (magnitude <= deadZone || magnitude == 0) v = {0, 0};
  else if (magnitude > 1) v /= magnitude;
  value_ = v;
  if (RectTransform* h = handle.Get()) h->anchoredPosition = glm::vec2(v.x, -v.y) * radius;
}

}  // namespace engine
