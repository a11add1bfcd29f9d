/*
 * Checks after each frame whether the current level, player and cameras are joined, and joins what
 * is not. Two remembered level ids limit the skin attempt and the controller hand-over to once per
 * level instance, while the camera check runs every time.
 */
#include "gui/LevelWiring.h"

#include "core/GameManager.h"
#include "level/LevelController.h"
#include "level/PlayerController.h"
#include "skins/SkinsController.h"

namespace Vantor::Casual::SDK {

void LevelWiring::Describe(engine::TypeBuilder<LevelWiring>& t) {
  t.Base<engine::Behaviour>();
  t.Field("_virtualCameras", &LevelWiring::_virtualCameras);
  t.Method("WireNow", &LevelWiring::WireNow);
}

void LevelWiring::LateUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  engine::GameObject* level = gm->CurrentLevelGO.Get();
  const engine::ObjectId levelId = level ? level->GetInstanceId() : engine::ObjectId{};

  // A character, once per level: a skin that cannot be put on is not retried every frame.
  if (!gm->CurrentPlayerController && levelId != _skinTriedFor) {
    // Noted before the attempt, so a failed one counts too.
    _skinTriedFor = levelId;
    if (SkinsController* skins = SkinsController::Instance()) skins->ChangeSkin(gm->CurrentSkin, false);
  }
  // Read after ChangeSkin, so a character it has just put on is wired in this same pass.
  PlayerController* player = gm->CurrentPlayerController.Get();

  if (level && levelId != _wiredLevel) {
    _wiredLevel = levelId;
    LevelController* controller = level->GetComponent<LevelController>();
    // The player is reset only when the controller really changes, so a level already joined
    // elsewhere is left alone.
    if (gm->CurrentLevelController.Get() != controller) {
      gm->CurrentLevelController = controller;
      if (player) player->ResetPlayer();
    }
  }

  if (player && gm->IsTracking)
    for (auto& ref : _virtualCameras)
      if (engine::VirtualCamera* cam = ref.Get(); cam && cam->Follow() != &player->transform())
        cam->SetFollow(&player->transform());
}

}  // namespace Vantor::Casual::SDK
