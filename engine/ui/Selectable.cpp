/*
 * Tracks which pointer is pressing the control and fades the target graphic's tint to match its
 * state. Pointer events only change the press; Update works out the wanted tint each frame and
 * starts a fade when it differs from the current goal. Changes to the switch, the groups or the
 * colours therefore show without any notification.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::Describe(TypeBuilder<Selectable>& t) {
  RegisterEnum<SelectableTransition>("SelectableTransition",
                                     {{"None", SelectableTransition::None}, {"ColorTint", SelectableTransition::ColorTint}});
  t.Base<Behaviour>();
  t.Field("interactable", &Selectable::interactable);
  t.Field("transition", &Selectable::transition);
  t.Field("colors", &Selectable::colors);
  t.Field("targetGraphic", &Selectable::targetGraphic);
  t.Method("IsInteractable", &Selectable::IsInteractable);
}

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  static const TypeInfo* groupType = &TypeOf<CanvasGroup>();
  // Every control asks each frame: walk the components, no lists made.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (auto& c : t->gameObject().Components()) {
      if (&c->GetType() != groupType || c->IsDying() || !c->enabled()) continue;
      const auto* g = static_cast<const CanvasGroup*>(c.get());
      // A group's own switch is tested before ignoreParentGroups, so a group that ignores its
      // parents can still disable the control; otherwise it ends the walk and hides the groups
      // above.
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

Graphic* Selectable::Target() {
  // A graphic added after the control still gets its tint.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  return targetGraphic.Get();
}

void Selectable::Awake() { Target(); }

void Selectable::OnEnable() { SnapTint(); }

// Forgets the press so the control does not come back pressed, and returns the graphic to a
// neutral white tint.
void Selectable::OnDisable() {
  pressed_ = false;
  pressPointer_ = -1;
  if (Graphic* g = Target()) g->SetTint({1, 1, 1, 1});
}

Color Selectable::TargetTint() const {
  if (transition != SelectableTransition::ColorTint) return {1, 1, 1, 1};
  // Disabled outranks pressed: a control switched off under a finger shows the disabled colour at
  // once as its goal.
  const Color c = !IsInteractable() ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
  return c * colors.colorMultiplier;
}

void Selectable::SnapTint() {
  tint_ = fadeFrom_ = fadeTo_ = TargetTint();
  fadeTime_ = colors.fadeDuration;
  if (Graphic* g = Target()) g->SetTint(tint_);
}

void Selectable::Update() {
  const Color target = TargetTint();
  if (target != fadeTo_) {
    // Starting from the tint now shown keeps an interrupted fade from jumping. With a fadeDuration
    // of 0.1, 0.025 s into the fade gives k = 0.25.
    fadeFrom_ = tint_;
    fadeTo_ = target;
    fadeTime_ = 0;
  }
  if (tint_ != fadeTo_) {
    fadeTime_ += Time::unscaledDeltaTime();
    const float k = colors.fadeDuration > 0 ? std::clamp(fadeTime_ / colors.fadeDuration, 0.f, 1.f) : 1.f;
    tint_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * k;
  }
  if (Graphic* g = Target()) g->SetTint(tint_);
}

void Selectable::OnPointerDown(const PointerEventData& eventData) {
  // The first pointer keeps the press; a second one is ignored until that pointer is released.
  if (!IsInteractable() || pressed_) return;
  pressed_ = true;
  pressPointer_ = eventData.pointerId;
}

void Selectable::OnPointerUp(const PointerEventData& eventData) {
  if (eventData.pointerId != pressPointer_) return;
  pressed_ = false;
  pressPointer_ = -1;
}

}  // namespace engine
