/*
 * Drives the black screen and blink animators by state name. Show starts from idle or, during a
 * fade-out, sets _showPending; Update polls until the animator is idle again and calls Show once
 * more, while Hide cancels the wait. InvokeOnShown is the separate step that tells the listeners.
 */
#include "gui/FullScreenController.h"

#include "gui/BlackScreenData.h"

namespace Vantor::Casual::SDK {

void FullScreenController::Describe(engine::TypeBuilder<FullScreenController>& t) {
  using F = FullScreenController;
  t.Base<Vantor::AppSDK::Core::GenericMBSingletone<FullScreenController>>();
  t.Field("FullScreenSpeed", &F::FullScreenSpeed);
  t.Field("BlinkSpeed", &F::BlinkSpeed);
  t.Field("BlackScreenData", &F::BlackScreenData);
  t.Field("FullScreenOnShown", &F::FullScreenOnShown);
  t.Field("BlinkAnimator", &F::BlinkAnimator);
  t.Method("Show", &F::Show);
  t.Method("Hide", &F::Hide);
  t.Method("Blink", &F::Blink);
  t.Method("InvokeOnShown", &F::InvokeOnShown);
}

// Both the data reference and its Animator may be empty, so callers test for nullptr.
engine::Animator* FullScreenController::BlackAnimator() const {
  const Vantor::Casual::SDK::BlackScreenData* data = BlackScreenData.Get();
  return data ? data->Animator.Get() : nullptr;
}

void FullScreenController::Show() {
  engine::Animator* animator = BlackAnimator();
  if (!animator) return;
  animator->SetSpeed(FullScreenSpeed);
  const std::string& state = animator->CurrentStateName();
  if (state == BLACK_SCREEN_IDLE_STATE) {
    _showPending = false;
    animator->Play(BLACK_SCREEN_SHOW_STATE);
  } else if (state == BLACK_SCREEN_HIDE_STATE) {
    _showPending = true;
  }
}

void FullScreenController::Hide() {
  engine::Animator* animator = BlackAnimator();
  if (!animator) return;
  animator->SetSpeed(FullScreenSpeed);
  _showPending = false;
  const std::string& state = animator->CurrentStateName();
  // A black screen that is idle or already fading out is left alone, so a repeated Hide does not
  // restart the fade.
  if (state == BLACK_SCREEN_IDLE_STATE || state == BLACK_SCREEN_HIDE_STATE) return;
  animator->Play(BLACK_SCREEN_HIDE_STATE);
}

void FullScreenController::Blink() {
  engine::Animator* animator = BlinkAnimator.Get();
  if (!animator) return;
  animator->SetSpeed(BlinkSpeed);
  animator->Play(WHITE_BLINK_SHOW_STATE);
}

void FullScreenController::InvokeOnShown() {
  FullScreenOnShown.Invoke();
  // Removal follows the call, so a listener added from inside a listener goes as well.
  FullScreenOnShown.RemoveAllListeners();
}

void FullScreenController::Update() {
  if (!_showPending) return;
  engine::Animator* animator = BlackAnimator();
  if (!animator) {
    _showPending = false;
    return;
  }
  if (animator->CurrentStateName() == BLACK_SCREEN_IDLE_STATE) Show();
}

}  // namespace Vantor::Casual::SDK
