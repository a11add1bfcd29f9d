#include "level/LevelSubcontroller_5.h"

#include "core/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "level/CollectibleObject.h"
#include "level/LevelStageHelpers.h"
#include "level/PlayerController.h"

namespace Vantor::Palvo {

using Vantor::Casual::SDK::GameManager;

void LevelSubcontroller_5::Describe(engine::TypeBuilder<LevelSubcontroller_5>& t) {
  t.Base<LevelSubcontrollerBase>();
  t.Field("_delayToChangeCamera", &LevelSubcontroller_5::_delayToChangeCamera);
  t.Field("_enemyCamera", &LevelSubcontroller_5::_enemyCamera);
  t.Field("_boulder", &LevelSubcontroller_5::_boulder);
  t.Field("_aiGroup", &LevelSubcontroller_5::_aiGroup);
}

void LevelSubcontroller_5::Start() {
  if (_enemyCamera) StartRoutine(ChangeCamera());
}

engine::Routine LevelSubcontroller_5::ChangeCamera() {
  co_await engine::WaitForSeconds(_delayToChangeCamera);
  if (engine::GameObject* cam = _enemyCamera.Get()) cam->SetActive(false);
}

void LevelSubcontroller_5::NextStage() {
  const int before = _currentStage++;
  if (before != 1) return;  // the grab only counts; the throw acts
  auto* player = CurrentPlayer();
  if (player) player->FreezeMovement();
  ThrowBoulder();
  if (player) player->ThrowObject();  // the boulder has left the hold point and stays
  // The throw shows; the next pose the player takes ends it.
  if (engine::Animator* animator = player ? player->GetComponent<engine::Animator>() : nullptr)
    if (animator->HasState("Throw")) animator->Play("Throw");
  if (EnemyGroupAi* group = _aiGroup.Get()) group->PlayDeath();
  StartRoutine(Finish());
}

void LevelSubcontroller_5::ThrowBoulder() {
  engine::GameObject* boulder = _boulder.Get();
  if (!boulder) return;
  GameManager* gm = GameManager::Instance();
  engine::GameObject* levelRoot = gm ? gm->CurrentLevelGO.Get() : nullptr;
  // Without a level from the game manager the script's own level root holds it.
  boulder->transform().SetParent(levelRoot ? &levelRoot->transform() : &transform().root());

  if (auto* pickup = boulder->GetComponent<CollectibleObject>()) engine::Destroy(pickup);
  if (auto* collider = boulder->GetComponent<engine::Collider>()) {
    collider->SetIsTrigger(false);
    collider->SetEnabled(true);
  }
  boulder->SetLayer(THROWN_BOULDER_LAYER);

  auto* body = boulder->GetComponent<engine::Rigidbody>();  // a boulder made with one keeps it
  if (!body) body = boulder->AddComponent<engine::Rigidbody>();
  auto* player = CurrentPlayer();
  const glm::vec3 forward = player ? player->transform().forward() : transform().forward();
  body->AddForce(forward * THROW_FORCE, engine::ForceMode::Force);
}

engine::Routine LevelSubcontroller_5::Finish() {
  co_await engine::WaitForSeconds(1.5);
  FinishLevel(*this);
}

}  // namespace Vantor::Palvo
