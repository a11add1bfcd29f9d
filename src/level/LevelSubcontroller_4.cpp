/*
 * Brings the citizens in one by one from the level's start, and on the second stage advance runs
 * the timed sequence that puts the fire out and finishes the level. The finish comes from the end
 * of PutOutFire; StagesCount is not consulted here.
 */
#include "level/LevelSubcontroller_4.h"

#include "level/LevelStageHelpers.h"
#include "level/PlayerController.h"

namespace Vantor::Palvo {

void LevelSubcontroller_4::Describe(engine::TypeBuilder<LevelSubcontroller_4>& t) {
  t.Base<LevelSubcontrollerBase>();
  t.Field("_bucketAnimator", &LevelSubcontroller_4::_bucketAnimator);
  t.Field("_fire", &LevelSubcontroller_4::_fire);
  t.Field("_scaredCitizens", &LevelSubcontroller_4::_scaredCitizens);
}

void LevelSubcontroller_4::Start() { StartRoutine(ShowCitizens()); }

// The wait comes before each citizen, so the first appears after 1 s and the third after 3 s; an
// empty slot still takes its second.
engine::Routine LevelSubcontroller_4::ShowCitizens() {
  for (size_t i = 0; i < _scaredCitizens.size(); ++i) {
    co_await engine::WaitForSeconds(1);
    if (ChaoticCitizenMovement* citizen = _scaredCitizens[i].Get()) {
      citizen->gameObject().SetActive(true);
      citizen->StartRun();
    }
  }
}

void LevelSubcontroller_4::NextStage() {
  // Holds the stage before the increment, so only the step from 1 to 2 acts and later calls cannot
  // start the sequence again.
  const int before = _currentStage++;
  if (before != 1) return;  // the grab only counts; the delivery acts
  if (engine::Animator* bucket = _bucketAnimator.Get()) bucket->Play("Active");
  if (auto* player = CurrentPlayer()) player->FreezeMovement();
  StartRoutine(PutOutFire());
}

// Counted from the delivery, the fire goes off at 2 s and the finish begins at 3.5 s.
engine::Routine LevelSubcontroller_4::PutOutFire() {
  co_await engine::WaitForSeconds(2);
  if (engine::GameObject* fire = _fire.Get()) fire->SetActive(false);
  co_await engine::WaitForSeconds(1.5);
  for (auto& c : _scaredCitizens)
    if (ChaoticCitizenMovement* citizen = c.Get()) citizen->_moveStarted = false;
  if (auto* player = CurrentPlayer()) player->ThrowObject();
  FinishLevel(*this);
}

}  // namespace Vantor::Palvo
