// The level flow of GameManager: which level plays, building it, and the game
// state from the start tap to a win, a fail, a restart, a skip or a revive.
#include <fmt/format.h>

#include "ads/VantorAdsManager.h"
#include "core/GameManager.h"
#include "core/Saturating.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/loop/Time.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/vcam/VirtualCamera.h"
#include "feedback/ShakeCameraController.h"
#include "gui/GuiController.h"
#include "level/LevelController.h"
#include "level/PlayerController.h"
#include "services/GamesPlayedHelper.h"
#include "services/VantorAnalytics.h"
#include "skins/SkinsController.h"

namespace Vantor::Casual::SDK {

using engine::Log;
using engine::PlayerPrefs;
using Vantor::AppSDK::Services::LevelResult;
using Vantor::AppSDK::Services::VantorAnalytics;
namespace Ads = Vantor::AppSDK::Services::Ads;

// ---- Level selection -----------------------------------------------------------

int GameManager::LevelsCount() const {
  // Counts the list that the active mode plays from; the other list may have a different length.
  const LevelsPreset& preset = ActiveLevelsPreset();
  return static_cast<int>(preset.UseResourcesLoading ? preset.Levels.size() : preset.NonResourcesLevels.size());
}

int GameManager::CurrentLevelIndex() const {
  const int n = LevelsCount();
  // -1 stands for a preset without levels. It also keeps the modulo from dividing by zero, and
  // InstantiateLevel turns it down.
  if (n <= 0) return -1;
  // Levels repeat once the list is played through: with 10 levels, level 10 gives index 9 and
  // level 11 gives index 0.
  return (CurrentLevel - 1) % n;  // CurrentLevel >= 1, so 0 .. n-1
}

int GameManager::GetLoopNumber() const {
  // The loop counts by the names list; a direct-mode preset without names counts by its templates.
  int m = static_cast<int>(ActiveLevelsPreset().Levels.size());
  if (m == 0) m = LevelsCount();
  if (m <= 0) return 1;
  // Division rounded up: with 10 names, levels 1 to 10 are loop 1 and level 11 is 1 + 1 = 2.
  return CurrentLevel / m + (CurrentLevel % m != 0 ? 1 : 0);
}

std::string GameManager::GetLevelTemplateName(int index) const {
  // The names list wins in both modes; in resource mode the name is therefore the template's path.
  // An index with no name and no template gives an empty string.
  const LevelsPreset& preset = ActiveLevelsPreset();
  if (index >= 0 && index < static_cast<int>(preset.Levels.size())) return preset.Levels[static_cast<size_t>(index)];
  // A direct-mode list without a name for this position: the template's own name.
  if (!preset.UseResourcesLoading && index >= 0 && index < static_cast<int>(preset.NonResourcesLevels.size()))
    if (auto* level = preset.NonResourcesLevels[static_cast<size_t>(index)].Get()) return level->name();
  return {};
}

// Does not raise CurrentLevel; SaveLevelAndScore has done that when the level was won or skipped.
// What it adds to CurrentLevelIndex is the rating prompt: with RateAppAfterLevel at 5 it shows
// when CurrentLevel is 6. A retry bypasses this method and so does not prompt.
int GameManager::SelectNextLevel() {
  const int index = CurrentLevelIndex();
  const CommonGameConfig& config = ActiveConfig();
  if (config.RateAppActive && CurrentLevel == SaturatingAdd(config.RateAppAfterLevel, 1)) RateApp();
  return index;
}

void GameManager::RateApp() {
  if (GuiController* gui = Gui.Get()) gui->ShowHideRateApp(true);
}

// ---- Building a level ----------------------------------------------------------------

int GameManager::NextLevel(bool retry, bool initialization, bool skipOrReviveAds) {
  // Whatever the level collected and nobody banked is dropped here.
  CurrentCoinsCollected = 0;
  CurrentKeysCollected = 0;
  // The first build after launch shows no interstitial and reports no ended level, as none was
  // played.
  if (initialization) {
    const int points = InstantiateLevel(CurrentLevelIndex());
    RefreshCoins();
    RefreshKeys();
    return points;
  }

  // A player who just came through the skip or revive ad is spared a second one.
  if (!skipOrReviveAds) Ads::VantorAdsManager::ShowInterstitial();
  int index;
  if (retry) {
    // Reports the failed attempt that LevelCompleted left open. It must run before
    // InstantiateLevel, which replaces _currentLevelInfo with the data of the next attempt.
    VantorAnalytics::EndLevel(CurrentLevel, CurrentScore, GetLevelTime(), _levelProgress, LevelResult::lose,
                              _currentLevelInfo, "");
    index = CurrentLevelIndex();
  } else {
    index = SelectNextLevel();
  }
  const int points = InstantiateLevel(index);
  if (GuiController* gui = Gui.Get()) gui->ResetProgressionData(points);
  RefreshCoins();
  RefreshKeys();
  return points;
}

int GameManager::InstantiateLevel(int LevelIndex) {
  Log::Info("Level index: " + std::to_string(LevelIndex));
  if (LevelIndex < 0) {
    Log::Error(fmt::format("GameManager: the levels preset of cohort \"{}\" lists no level; no level is built",
                           _activeCohort.CohortName));
    return 0;
  }
  // Arms the start event; StartGame sends it on the first start and clears the flag. A further
  // start on the same build, as after a revive, then neither reports a new level nor restarts its
  // clock.
  _needSendLevelStartEvent = true;
  LevelInfo info;
  info.LevelNumber = LevelIndex + 1;
  info.LevelName = GetLevelTemplateName(LevelIndex);
  info.LevelLoop = GetLoopNumber();
  info.LevelRandom = false;
  info.CurrentLevel = CurrentLevel;
  _currentLevelInfo = info;

  // The new level is created before the old one goes, so a missing template leaves the player with
  // the level in place.
  engine::GameObject* level = InstantiateLevel_Internal(LevelIndex);
  if (level) {
    if (engine::GameObject* old = CurrentLevelGO.Get()) {
      // Destroy takes effect only at the end of the frame; switching the old level off first keeps
      // the two from being active together until then.
      old->SetActive(false);
      engine::Destroy(old);
    }
    CurrentLevelGO = level;
    CurrentLevelController = level->GetComponent<LevelController>();
    if (!CurrentLevelController)
      Log::Error(fmt::format("GameManager: the level \"{}\" has no LevelController on its root", level->name()));
  }
  // Without a template the level in place stays, so there is still something to play.
  ResetPlayer();
  // Read from the level now in place. Without a LevelController the needed progression is 0.
  const LevelController* controller = CurrentLevelController.Get();
  return controller ? controller->NeededProgression : 0;
}

engine::GameObject* GameManager::InstantiateLevel_Internal(int index) {
  engine::Runtime& rt = engine::Runtime::Current();
  // In the editor a debug level replaces whatever the index asks for, even before the index is
  // checked.
  if (rt.GetApplication().IsEditor() && _isDebug)
    if (engine::GameObject* debug = _debugLevel.Get()) return engine::Instantiate(*debug);

  const LevelsPreset& preset = ActiveLevelsPreset();
  // Checked before the cast below, where a negative index would become a huge size_t.
  if (index < 0 || index >= LevelsCount()) {
    Log::Error(
        fmt::format("GameManager: level index {} is outside the {} level(s) of the preset", index, LevelsCount()));
    return nullptr;
  }
  const auto i = static_cast<size_t>(index);
  engine::GameObject* templ = nullptr;
  if (preset.UseResourcesLoading) {
    const std::string& path = preset.Levels[i];
    if (rt.HasAssets()) templ = rt.Assets().LoadTemplate(path);
    if (!templ) Log::Error(fmt::format("GameManager: no level template at \"{}\" (level index {})", path, index));
  } else {
    templ = preset.NonResourcesLevels[i].Get();
    if (!templ) Log::Error(fmt::format("GameManager: the level template at index {} of the preset is empty", index));
  }
  // Null means the reason is already in the log; the caller only has to keep the old level.
  return templ ? engine::Instantiate(*templ) : nullptr;
}

void GameManager::ResetPlayer() {
  // Drops the listeners of every subscriber, not just the player's, so whoever needs the state
  // must subscribe again after each build. Without this the handlers of earlier levels would pile
  // up.
  OnGameStateChanged.RemoveAllListeners();
  if (ActiveConfig().ResetPlayerInstance) {
    if (SkinsController* skins = SkinsController::Instance())
      skins->ChangeSkin(CurrentSkin, false);
    else
      Log::Error("GameManager: no SkinsController to re-create the player character");
  } else if (PlayerController* player = CurrentPlayerController.Get()) {
    player->ResetPlayer();
  }
  // Fetched again because ChangeSkin can put a new character in place through SwitchCurrentSkin.
  if (PlayerController* player = CurrentPlayerController.Get()) {
    // Holds a Ref, not a raw pointer: if the character is destroyed before the event fires, the
    // call is skipped.
    OnGameStateChanged.AddListener([p = engine::Ref<PlayerController>(player)](GameState state) {
      if (PlayerController* alive = p.Get()) alive->OnStartGameHandler(state);
    });
  }
}

// Needs CurrentPlayerController to be set already; without tracking, cameras or a player it
// changes nothing.
void GameManager::AddPlayerTransformToCam() {
  if (!IsTracking || VirtualCameras.empty()) return;
  PlayerController* player = CurrentPlayerController.Get();
  if (!player) return;
  for (auto& ref : VirtualCameras)
    if (engine::VirtualCamera* cam = ref.Get()) cam->SetFollow(&player->transform());
}

// ---- Game state --------------------------------------------------------------------------

void GameManager::StartGame() {
  // Cleared before the event goes out, since coins, keys and score are refused while GameOver is
  // set.
  GameOver = false;
  if (_needSendLevelStartEvent) {
    _needSendLevelStartEvent = false;
    StartLevelAnalytics(CurrentLevel);
  }
  OnGameStateChanged.Invoke(GameState::Start);
}

void GameManager::StartLevelAnalytics(int level) {
  // GetLevelTime counts from here, and the progress starts again at 0 for the new attempt.
  _startLevelTime = engine::Time::time();
  _levelProgress = 0;
  _currentLevelInfo.LevelCount = Vantor::AppSDK::Services::GamesPlayedHelper::IncrementGamesPlayedCount();
  VantorAnalytics::StartLevel(level, _currentLevelInfo);
}

// Call it after the level has been reported, because from here on CurrentLevel is the next one.
void GameManager::SaveLevelAndScore() {
  CurrentLevel = SaturatingAdd(CurrentLevel, 1);
  PlayerPrefs::SetInt(CURRENT_LEVEL_KEY, CurrentLevel);
  PlayerPrefs::SetInt(CURRENT_SCORE_KEY, CurrentScore);
}

// Takes three endings: a fail, a win, and the return from a rewarded ad (failed false,
// skipOrRevive true). The last one arrives with GameOver already set by the fail, which is why it
// passes the first test. It sends no win; the config decides between revive and skip.
void GameManager::LevelCompleted(bool failed, bool skipOrRevive) {
  if (GameOver && !skipOrRevive) return;  // a level ends once
  if (!skipOrRevive) {
    GameOver = true;
    if (GuiController* gui = Gui.Get()) gui->GameOver(failed);
  }

  // Must come before the fail branch, which sets CurrentScore to 0.
  if (CurrentScore > BestScore) {
    BestScore = CurrentScore;
    PlayerPrefs::SetInt(BEST_SCORE_KEY, BestScore);
  }
  if (failed) {
    LevelFail();
    if (ShakeCameraController* shake = ShakeCameraController::Instance()) shake->FailureShake();
    CurrentScore = 0;
    PlayerPrefs::SetInt(CURRENT_SCORE_KEY, 0);
    return;  // the attempt is reported when the player restarts
  }
  LevelDone();
  if (!skipOrRevive) {
    // Reported first: SaveLevelAndScore raises CurrentLevel, and the event would then name the
    // wrong level.
    VantorAnalytics::EndLevel(CurrentLevel, CurrentScore, GetLevelTime(), 100, LevelResult::win, _currentLevelInfo, "");
    SaveLevelAndScore();
    return;
  }
  switch (ActiveConfig().LoseAdsMechanic) {
    case LoseAdsMechanicType::Revive:
      RevivePlayer();
      break;
    case LoseAdsMechanicType::Skip:
      SkipLevel();
      break;
    case LoseAdsMechanicType::None:
      break;
  }
}

void GameManager::SkipLevel() {
  // Stops further pick-ups, so nothing is added to the counters after they are banked.
  GameOver = true;
  // Banked before the level moves on: a kill in between keeps the coins and replays the level.
  SaveCollectedCoins(false);
  SaveCollectedKeys();
  SaveLevelAndScore();
}

void GameManager::RevivePlayer() {
  // Only marks the revive in the level's analytics data; the level, the collected coins and
  // GameOver stay as they are until StartGame clears the flag.
  _currentLevelInfo.RevivesEnabled = true;
  _currentLevelInfo.LevelContinue += 1;
}

// Whole seconds, cut off rather than rounded: 12.9 gives 12.
int GameManager::GetLevelTime() const { return static_cast<int>(engine::Time::time() - _startLevelTime); }

void GameManager::UpdateLevelProgress(int progress) {
  // Kept for the report of a lost attempt in NextLevel; a win reports 100 instead.
  _levelProgress = progress;
  if (GuiController* gui = Gui.Get()) gui->UpdateProgress(progress);
}

void GameManager::LevelPassedAnalytics(int level, int time) {
  VantorAnalytics::EndLevel(level, CurrentScore, time, 100, LevelResult::win, _currentLevelInfo, "");
}

void GameManager::LevelLoosedAnalytics(int level, int time, int progress, LevelResult result) {
  VantorAnalytics::EndLevel(level, CurrentScore, time, progress, result, _currentLevelInfo, "");
}

// ---- Environment ---------------------------------------------------------------------------

EnvironmentData* GameManager::InitializeEnvironment(const std::string& name) {
  if (!ActiveConfig().EnvironmentTemplatesEnabled) return nullptr;
  // Asking for the environment already in place costs nothing and keeps its state.
  if (name == _currentEnvTemplateName) return EnvironmentData.Get();
  engine::Runtime& rt = engine::Runtime::Current();
  engine::GameObject* templ = rt.HasAssets() && rt.Assets().Exists(name) ? rt.Assets().LoadTemplate(name) : nullptr;
  if (!templ) {
    Log::Warning(fmt::format("GameManager: no environment template at \"{}\"; the environment in place stays", name));
    return EnvironmentData.Get();
  }
  // The old environment goes only once the new template is loaded, so a bad name never leaves the
  // scene bare.
  if (engine::GameObject* old = _currentEnv.Get()) engine::Destroy(old);
  engine::GameObject* env = engine::Instantiate(*templ);
  // Recorded only on success, so a name that failed is tried again on the next call.
  _currentEnvTemplateName = name;
  _currentEnv = env;
  // The full type name is needed because the member EnvironmentData hides the type of the same
  // name here.
  EnvironmentData = env->GetComponent<Vantor::Casual::SDK::EnvironmentData>();
  return EnvironmentData.Get();
}

}  // namespace Vantor::Casual::SDK
