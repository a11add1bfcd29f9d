/*
 * Toggles the start area around each level. StartGame stores the level's instance id, and
 * LateUpdate shows the area while GameOver is set and the current level has another id.
 */
#include "gui/GameStartArea.h"

#include "core/GameManager.h"

namespace Vantor::Casual::SDK {

void GameStartArea::Describe(engine::TypeBuilder<GameStartArea>& t) {
  t.Base<engine::Behaviour>();
  t.Field("_startArea", &GameStartArea::_startArea);
  t.Method("StartGame", &GameStartArea::StartGame);
}

void GameStartArea::StartGame() {
  engine::GameObject* area = _startArea.Get();
  GameManager* gm = GameManager::Instance();
  if (!area || !area->activeInHierarchy() || !gm) return;
  _startedLevel = gm->CurrentLevelGO ? gm->CurrentLevelGO->GetInstanceId() : engine::ObjectId{};
  area->SetActive(false);
  gm->StartGame();
}

void GameStartArea::LateUpdate() {
  engine::GameObject* area = _startArea.Get();
  const GameManager* gm = GameManager::Instance();
  if (!area || !gm) return;
  const engine::ObjectId level = gm->CurrentLevelGO ? gm->CurrentLevelGO->GetInstanceId() : engine::ObjectId{};
  // With no level and none started yet both ids are the default, so the area stays hidden.
  const bool waiting = gm->GameOver && level != _startedLevel;
  if (waiting != area->activeSelf()) area->SetActive(waiting);
}

}  // namespace Vantor::Casual::SDK
