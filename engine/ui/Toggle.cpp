/*
 * Keeps the graphic's enabled state in step with isOn: both setters, Awake and OnEnable end in
 * ShowGraphic, so a value written straight to the field shows at the next enable.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::Describe(TypeBuilder<Toggle>& t) {
  t.Base<Selectable>();
  t.Field("isOn", &Toggle::isOn);
  t.Field("graphic", &Toggle::graphic);
  t.Field("onValueChanged", &Toggle::onValueChanged);
  t.Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  Graphic* g = graphic.Get();
  if (g && g->enabled() != isOn) g->SetEnabled(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  SetIsOnWithoutNotify(on);
  // isOn is already updated here, so a listener setting the same value returns early.
  onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

}  // namespace engine
