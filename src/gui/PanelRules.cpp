/*
 * Compares an animator's current state with the requested one and plays an animation only when it
 * would change something.
 */
#include "gui/PanelRules.h"

#include "engine/anim/Animator.h"

namespace Vantor::Casual::SDK::PanelRules {

bool InState(const engine::Animator* animator, std::string_view state) {
  return animator && animator->CurrentStateName() == state;
}

void Play(engine::Animator* animator, const char* state) {
  if (animator) animator->Play(state);
}

void ShowWindow(engine::Animator* animator) {
  if (animator && !InState(animator, SHOW_WINDOW_STATE)) animator->Play(SHOW_WINDOW_STATE);
}

void HideWindow(engine::Animator* animator) {
  // A panel at rest in "IdleWindow" is already hidden under this rule, so playing the hide
  // animation would make it flash up.
  if (animator && !InState(animator, HIDE_WINDOW_STATE) && !InState(animator, IDLE_WINDOW_STATE))
    animator->Play(HIDE_WINDOW_STATE);
}

void ShowHud(engine::Animator* animator) {
  // Here "IdleWindow" counts as shown, the reverse of HideWindow's reading.
  if (animator && !InState(animator, SHOW_WINDOW_STATE) && !InState(animator, IDLE_WINDOW_STATE))
    animator->Play(SHOW_WINDOW_STATE);
}

void HideHud(engine::Animator* animator) {
  if (animator && !InState(animator, HIDE_WINDOW_STATE)) animator->Play(HIDE_WINDOW_STATE);
}

}  // namespace Vantor::Casual::SDK::PanelRules
