#pragma once
// Base of the controls (Button, Toggle, Slider, Dropdown, InputField): the interactable
// switch and the colour tint of the target graphic (normal, pressed while a pointer
// is down on it, disabled while it cannot be used).
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

enum class SelectableTransition { None, ColorTint };

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  static void Describe(TypeBuilder<Selectable>& t);

  bool interactable = true;                                    // = true
  SelectableTransition transition = SelectableTransition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;                                  // = none: a Graphic of this object

  /// Its own switch and those of the CanvasGroups above it.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;

 protected:
  /// The tint for the state it is in now, jumped to at once (no fade).
  void SnapTint();
  /// targetGraphic, or the object's own graphic when none is set.
  Graphic* Target();

 private:
  Color TargetTint() const;
  bool pressed_ = false;
  int pressPointer_ = -1;
  Color tint_{1, 1, 1, 1};
  Color fadeFrom_{1, 1, 1, 1};
  Color fadeTo_{1, 1, 1, 1};
  float fadeTime_ = 0;
};

}  // namespace engine
