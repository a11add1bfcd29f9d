/*
 * Takes a level from its start to its win report. Start prepares the scene; after that, stage
 * triggers and grabs come in through CheckStage and NextStage, which pass them to the stage
 * script, and the script's last stage comes back through PlayFinish. PlayFinish starts two timed
 * routines, one for the cheering and one for the report to GameManager. CheckWin is a second way
 * to the same report, by points instead of stages.
 */
#include "level/LevelController.h"

#include "core/GameManager.h"
#include "core/SdkLogger.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Log.h"
#include "gui/GraphicsManager.h"
#include "level/PlayerController.h"
#include "skins/SkinsController.h"

namespace Vantor::Casual::SDK {

using Vantor::AppSDK::Core::SdkLogger;
using Vantor::Palvo::CharacterEmote;
using Vantor::Palvo::CitizenController;

void LevelController::Describe(engine::TypeBuilder<LevelController>& t) {
  // Both enum types are registered ahead of _defaultEmote and GraphicsPreset, the fields that use
  // them.
  Vantor::Palvo::RegisterCharacterEmote();
  RegisterGraphicsPresetsEnum();
  t.Base<engine::Behaviour>();
  t.Field("_levelSubcontroller", &LevelController::_levelSubcontroller);
  t.Field("_defaultCharacters", &LevelController::_defaultCharacters);
  t.Field("_finishCharacters", &LevelController::_finishCharacters);
  t.Field("PlayEmoteDelay", &LevelController::PlayEmoteDelay);
  t.Field("FinishLevelDelay", &LevelController::FinishLevelDelay);
  t.Field("_defaultEmote", &LevelController::_defaultEmote);
  t.Field("_finishCamera", &LevelController::_finishCamera);
  t.Field("_disableCheersForDefaultCharacter", &LevelController::_disableCheersForDefaultCharacter);
  t.Field("SecondarySkinsTransforms", &LevelController::SecondarySkinsTransforms);
  t.Field("EnvironmentTemplate", &LevelController::EnvironmentTemplate);
  t.Field("GraphicsPreset", &LevelController::GraphicsPreset);
  t.Method("CheckStage", &LevelController::CheckStage);
  t.Method("NextStage", &LevelController::NextStage);
  t.Method("PlayFinish", &LevelController::PlayFinish);
  t.Method("GetMaxProgressionPoints", &LevelController::GetMaxProgressionPoints);
  t.Method("CheckWin", &LevelController::CheckWin);
}

// Without a GameManager the environment and the secondary skins are skipped, but the preset and
// the opening emotes still go ahead.
void LevelController::Start() {
  GameManager* gm = GameManager::Instance();
  if (gm) gm->InitializeEnvironment(EnvironmentTemplate);
  if (GraphicsManager* graphics = GraphicsManager::Instance())
    graphics->ChangePreset(GraphicsPreset);
  else
    engine::Log::Warning("LevelController on " + transform().HierarchyPath() + ": no GraphicsManager in the scene; " +
                         GraphicsPresetName(GraphicsPreset) + " is not applied");
  if (gm && gm->ActiveConfig().UseSecondarySlotForAccumulatedSkins) PlaceSecondarySkins();
  for (auto& c : _defaultCharacters)
    if (CitizenController* citizen = c.Get()) citizen->PlayEmote(_defaultEmote);
  for (auto& c : _finishCharacters)
    if (CitizenController* citizen = c.Get()) citizen->ActivateAppearEffect();
}

// Puts one instance of the same skin template under each point that is set; empty points are
// skipped.
void LevelController::PlaceSecondarySkins() {
  SkinsController* skins = SkinsController::Instance();
  engine::GameObject* skin = skins ? skins->GetPlayerSkinTemplate(true) : nullptr;
  if (!skin) {
    SdkLogger::Info("Secondary skin instantiation failed: no skin found");
    return;
  }
  for (auto& point : SecondarySkinsTransforms)
    if (engine::Transform* parent = point.Get()) engine::Instantiate(*skin, parent);
}

// The flag is shared by all callers, so only the first one to fail is logged, with its own `what`.
// It is mutable because the const GetCurrentTarget comes through here too.
bool LevelController::HasScript(const char* what) const {
  if (_levelSubcontroller) return true;
  if (!_reportedNoScript) {
    _reportedNoScript = true;
    engine::Log::Error("LevelController on " + transform().HierarchyPath() + ": no _levelSubcontroller; " + what +
                       " does nothing");
  }
  return false;
}

engine::Transform* LevelController::GetCurrentTarget(bool& isGoal) const {
  isGoal = false;
  if (!HasScript("the level's target")) return nullptr;
  return _levelSubcontroller->GetCurrentTarget(isGoal);
}

// Check and advance go together: with neededStage {1} at stage 1 the script moves on to 2, and
// entering the same trigger again no longer matches.
void LevelController::CheckStage(const std::vector<int>& neededStage) {
  if (!HasScript("a stage trigger")) return;
  if (_levelSubcontroller->CheckForStage(neededStage)) _levelSubcontroller->NextStage();
}

void LevelController::NextStage() {
  if (HasScript("a grab")) _levelSubcontroller->NextStage();
}

void LevelController::PlayFinish() {
  GameManager* gm = GameManager::Instance();
  if (PlayerController* player = gm ? gm->CurrentPlayerController.Get() : nullptr) player->ThrowObject();
  // The two routines run side by side and both delays count from here, so the report does not wait
  // for the cheering. With the defaults the cheer is due at 0 s and the report at 0.2 s.
  StartRoutine(Cheer());
  StartRoutine(ReportWin());
  if (engine::GameObject* cam = _finishCamera.Get()) cam->SetActive(true);
}

engine::Routine LevelController::Cheer() {
  co_await engine::WaitForSeconds(PlayEmoteDelay);
  for (auto& c : _finishCharacters)
    if (CitizenController* citizen = c.Get()) {
      // Made active before the emote, since these characters are hidden until the finish; the
      // default ones below only change emote.
      citizen->gameObject().SetActive(true);
      citizen->PlayEmote(CharacterEmote::Party);
    }
  if (_disableCheersForDefaultCharacter) co_return;
  for (auto& c : _defaultCharacters)
    if (CitizenController* citizen = c.Get()) citizen->PlayEmote(CharacterEmote::Party);
}

engine::Routine LevelController::ReportWin() {
  co_await engine::WaitForSeconds(FinishLevelDelay);
  // Looked up after the wait, so the report goes to the manager that exists then, or nowhere if
  // there is none.
  if (GameManager* gm = GameManager::Instance()) gm->LevelCompleted(false, false);
}

void LevelController::CheckWin() {
  GameManager* gm = GameManager::Instance();
  PlayerController* player = gm ? gm->CurrentPlayerController.Get() : nullptr;
  // A player is only found through gm, so a non-null player also proves gm is non-null.
  if (player && player->CurrentProgressionPoints >= NeededProgression) gm->LevelCompleted(false, false);
}

}  // namespace Vantor::Casual::SDK
