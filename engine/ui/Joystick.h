#pragma once
// The on-screen joystick. It sits on the area where a press starts it (a transparent
// raycast target, usually most of the screen), with a background rect and a handle
// rect inside the background.
//   Floating (the default)  the background appears where the finger goes down (and
//                           hides again on release); the press itself reads zero.
//   Fixed                   the background stays put; the press already counts.
// From its press on it follows that finger and no other: each frame, right after the
// event system (before fixed steps), it reads the finger's position; the handle is
// clamped to the background's radius times handleRange. It lets go — values back to
// zero — when the finger lifts or is cancelled, when the touch is gone, when the app
// loses focus or pauses, and when the component is disabled or its object deactivated.
//
// Values: x to the right and y upwards on screen, each -1..1, the vector at most 1
// long; below deadZone (= 0) of magnitude the value is zero.
#include <glm/vec2.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Input;

enum class JoystickMode { Fixed, Floating };
enum class AxisOptions { Both, Horizontal, Vertical };

class Joystick final : public Behaviour, public IPointerDownHandler {
 public:
  static void Describe(TypeBuilder<Joystick>& t);

  JoystickMode mode = JoystickMode::Floating;
  AxisOptions axisOptions = AxisOptions::Both;
  float handleRange = 1;          // = 1, radius in background half-widths
  float deadZone = 0;             // = 0
  bool hideWhenIdle = true;       // Floating: the background shows only while held
  Ref<RectTransform> background;  // = none
  Ref<RectTransform> handle;      // = none, a child of the background

  float Horizontal() const { return value_.x; }
  float Vertical() const { return value_.y; }
  glm::vec2 Direction() const { return value_; }
  bool IsHeld() const { return pointer_ >= 0; }
  /// The finger it follows, -1 while released.
  int PointerId() const { return pointer_; }

  /// Lets go: values to zero, the handle to the centre.
  void Release();
  /// Reads its finger from this frame's input; the UI module calls it each frame.
  void Follow(const Input& input);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  void OnPointerDown(const PointerEventData& eventData) override;

 private:
  void Track(glm::vec2 screen);
  void ShowBackground(bool show);
  int pointer_ = -1;
  glm::vec2 value_{0.f};
};

}  // namespace engine
