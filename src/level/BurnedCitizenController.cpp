/*
 * Runs on a flag and a timer: StartRun sets _moveStarted and starts Fall, Update steps forward
 * while the flag is set, and Fall clears it after the wait.
 */
#include "level/BurnedCitizenController.h"

#include "level/CharacterMotion.h"

namespace Vantor::Palvo {

void BurnedCitizenController::Describe(engine::TypeBuilder<BurnedCitizenController>& t) {
  t.Base<engine::Behaviour>();
  t.Field("_aiAnimator", &BurnedCitizenController::_aiAnimator);
  t.Field("_moveSpeed", &BurnedCitizenController::_moveSpeed);
  t.Field("_moveTime", &BurnedCitizenController::_moveTime);
  t.Field("_emote", &BurnedCitizenController::_emote);
  t.Method("StartRun", &BurnedCitizenController::StartRun);
}

void BurnedCitizenController::StartRun() {
  _moveStarted = true;
  StartRoutine(Fall());
}

void BurnedCitizenController::Update() {
  if (_moveStarted) StepForward(transform(), _moveSpeed);
}

// Clearing the flag before "Death1" plays keeps Update from pushing the body along during the
// fall. An empty emote or animator reference skips just its own step.
engine::Routine BurnedCitizenController::Fall() {
  co_await engine::WaitForSeconds(_moveTime);
  _moveStarted = false;
  if (engine::GameObject* emote = _emote.Get()) emote->SetActive(false);
  if (engine::Animator* animator = _aiAnimator.Get()) animator->Play("Death1");
}

}  // namespace Vantor::Palvo
