/*
 * Moves a whole group as one transform while its citizens only play animations. Start sets the
 * idle state, a press during play starts the march in Update, and entering the attack zone runs
 * Attack, a routine that ends the level as failed. _moveStarted switches the marching, and _isDead
 * keeps a later press from starting it again.
 */
#include "level/EnemyGroupAi.h"

#include "core/GameManager.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Input.h"
#include "level/CharacterMotion.h"
#include "level/LevelController.h"

namespace Vantor::Palvo {

using Vantor::Casual::SDK::GameManager;

void EnemyGroupAi::Describe(engine::TypeBuilder<EnemyGroupAi>& t) {
  t.Base<engine::Behaviour>();
  t.Field("_citizens", &EnemyGroupAi::_citizens);
  t.Field("_moveSpeed", &EnemyGroupAi::_moveSpeed);
  t.Field("_emote", &EnemyGroupAi::_emote);
  t.Method("PlayDeath", &EnemyGroupAi::PlayDeath);
}

void EnemyGroupAi::PlayAll(const char* state) {
  for (auto& c : _citizens)
    if (CitizenController* citizen = c.Get()) citizen->PlayAnim(state);
}

void EnemyGroupAi::Start() { PlayAll("IdleWeapon"); }

void EnemyGroupAi::Update() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->GameOver) return;
  if (!_moveStarted) {
    // Reached only past the GameOver check, so a press while the game is over does not start the
    // march.
    if (!_isDead && engine::Input::Current().GetMouseButtonDown(0)) {
      _moveStarted = true;
      PlayAll("Walk");
    }
    if (!_moveStarted) return;
  }
  StepForward(transform(), _moveSpeed);
}

void EnemyGroupAi::OnTriggerEnter(engine::Collider* other) {
  if (other && other->gameObject().CompareTag(ATTACK_TARGET_TAG)) StartRoutine(Attack());
}

engine::Routine EnemyGroupAi::Attack() {
  _moveStarted = false;
  PlayAll("Attack");
  co_await engine::WaitForSeconds(1);
  // Looked up after the wait, since the manager may have gone in that second.
  GameManager* gm = GameManager::Instance();
  if (!gm) co_return;
  if (auto* level = gm->CurrentLevelController.Get())
    for (auto& c : level->GetDefaultCharacters())
      if (CitizenController* citizen = c.Get()) citizen->PlayAnim("Death1");
  // The first argument reports a failure, as isFailed does in GameEndHelper. It is sent even when
  // no level controller was found.
  gm->LevelCompleted(true, false);
}

void EnemyGroupAi::PlayDeath() {
  _moveStarted = false;
  _isDead = true;
  PlayAll("Death1");
  if (engine::GameObject* emote = _emote.Get()) emote->SetActive(false);
}

}  // namespace Vantor::Palvo
