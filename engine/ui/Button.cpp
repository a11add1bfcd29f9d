/*
 * Raises onClick from a pointer click, from code or by reflected name, all through Press and its
 * checks.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Describe(TypeBuilder<Button>& t) {
  t.Base<Selectable>();
  t.Field("onClick", &Button::onClick);
  // Callers by name reach PressOrRefusal, so they get the reason as text instead of a bool.
  t.Method("Press", &Button::PressOrRefusal);
}

bool Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

std::string Button::PressOrRefusal() {
  if (!isActiveAndEnabled()) return "the button is not active and enabled";
  if (!IsInteractable()) return "the button is not interactable";
  Press();
  return "";
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace engine
