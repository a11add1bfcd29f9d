#pragma once
// The hub of the main scene: the player's saved progress, the game state and its
// event, the level flow and the economy, and the active cohort's configuration.
// Every other part of the game reaches it through GameManager::Instance().
//
// Saved progress is written through: every operation that changes a saved value
// stores it in PlayerPrefs before it returns, so a killed process never loses a
// won level or banked coins. The class is split over three sources: this
// header's GameManager.cpp (state, start-up, saved progress), GameManagerLevels.cpp
// (level flow) and GameManagerEconomy.cpp (coins, keys, score, accumulation, daily
// rewards, skins).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "ads/AdsEnums.h"
#include "core/CommonGameConfig.h"
#include "core/DateTime.h"
#include "core/EnvironmentData.h"
#include "core/GenericMBSingletone.h"
#include "core/LevelsPreset.h"
#include "core/SpecificConfigurationProfile.h"
#include "engine/events/Event.h"
#include "engine/loop/Routine.h"
#include "engine/object/Transform.h"
#include "gui/DailyRewardEntity.h"
#include "services/AnalyticsEnums.h"
#include "services/CohortData.h"
#include "services/LevelInfo.h"
#include "skins/SkinState.h"
#include "skins/mechanics/PrizeMachinePreset.h"

namespace engine {
class VirtualCamera;
}

namespace Vantor::Casual::SDK {

class LevelController;         // the level's controller, on every level template's root
class GuiController;           // the screen-space interface of the main scene
class PlayerController;        // the player character
class GraphicsSettingsConfig;  // the cohort's graphics presets

class GameManager : public Vantor::AppSDK::Core::GenericMBSingletone<GameManager> {
 public:
  enum class GameState : int32_t { Start = 0, Done = 1, Restart = 2, Fail = 3, Next = 4 };
  /// Editor-set listeners stay for the object's life; run-time ones go at each new level.
  using GameStateEvent = engine::Event<GameState>;
  using AdsProvider = Vantor::AppSDK::Services::Ads::AdsProvider;
  using LevelInfo = Vantor::AppSDK::Services::LevelInfo;

  static constexpr const char* NO_ADS_PRODUCT = "com.vantor.base.noads";
  // Saved-progress keys.
  static constexpr const char* CURRENT_LEVEL_KEY = "clevel";
  static constexpr const char* CURRENT_SCORE_KEY = "cscore";
  static constexpr const char* BEST_SCORE_KEY = "bscore";
  static constexpr const char* COINS_KEY = "coins";
  static constexpr const char* KEYS_KEY = "keys";
  static constexpr const char* CURRENT_SKIN_KEY = "cskin";
  static constexpr const char* SECONDARY_SKIN_KEY = "secskin";
  static constexpr const char* SKINS_KEY = "skins";
  static constexpr const char* ACCUMULATION_PROGRESS_KEY = "accprogress";
  static constexpr const char* CURRENT_DAY_KEY = "cday";
  static constexpr const char* LAST_DAILY_REWARD_KEY = "lreward";
  static constexpr const char* VIBRATION_KEY = "vibration";
  static constexpr const char* SOUND_KEY = "sound";
  static constexpr const char* MUSIC_KEY = "music";
  // Values of a fresh install.
  static constexpr int DEFAULT_SKIN = 10;
  static constexpr int DEFAULT_SECONDARY_SKIN = 100;

  static void Describe(engine::TypeBuilder<GameManager>& t);
  GameManager();
  ~GameManager() override;

  // ---- Editor-set fields -----------------------------------------------------
  /// Cameras that follow the player while IsTracking; empty entries are skipped.
  std::vector<engine::Ref<engine::VirtualCamera>> VirtualCameras;
  engine::Ref<engine::Transform> RainRoot;  // where level scripts put rain
  /// The environment in place (a marker on its root); replaced by InitializeEnvironment.
  engine::Ref<Vantor::Casual::SDK::EnvironmentData> EnvironmentData;
  GameStateEvent OnGameStateChanged;
  bool IsTracking = true;          // = true, cameras follow the player
  bool DailyRewardActive = false;  // = false
  std::vector<DailyRewardEntity> DailyRewards;
  int EliteSkinCost = 1800;  // = 1800

  // ---- State (plain values; the saved ones are written through) ---------------
  bool GameOver = false;  // true while the player may not play
  bool VibrationMuted = false;
  bool SoundsMuted = false;
  bool MusicMuted = false;
  bool NoAds = false;
  int CurrentLevel = 1;  // from 1, grows without bound
  int CurrentScore = 0;
  int BestScore = 0;
  int CoinsCount = 0;    // banked coins
  int KeysCount = 0;     // banked keys
  int AdsKeysCount = 0;  // keys a rewarded ad granted in the prize machine; not saved
  int CurrentSkin = DEFAULT_SKIN;
  int SecondarySkin = DEFAULT_SECONDARY_SKIN;
  int CurrentDay = 1;  // the next daily reward, from 1
  DateTime LastDailyReward;
  /// Old per-skin colour states; nothing fills them from the save.
  std::map<int, SkinState> SkinsStates;
  /// Owned skins in unlock order.
  std::vector<int> UnlockedSkins{DEFAULT_SKIN};
  int CurrentCoinsCollected = 0;  // picked up in this level, not yet banked
  int CurrentKeysCollected = 0;   // picked up in this level, not yet banked
  engine::Ref<engine::GameObject> CurrentLevelGO;
  /// The GUI of the scene, found at the start step (none in scenes without one).
  engine::Ref<GuiController> Gui;
  engine::Ref<LevelController> CurrentLevelController;
  engine::Ref<PlayerController> CurrentPlayerController;
  int CurrentAccumulationProgress = 0;  // 0 to 100 percent

  // ---- Active cohort ---------------------------------------------------------
  /// The cohort's records. When the cohort lacks one (or names an asset of another
  /// type), the defaults of an empty record serve; start-up logs which one.
  const CommonGameConfig& ActiveConfig() const;
  const SpecificConfigurationProfile& GameCurrentProfile() const;
  const LevelsPreset& ActiveLevelsPreset() const;
  const Mechanics::PrizeMachinePreset& ActivePrizeMachinePreset() const;
  /// The cohort's graphics presets; an empty list when it names none.
  const GraphicsSettingsConfig& ActiveGraphicsPreset() const;
  const CohortData& ActiveCohort() const { return _activeCohort; }

  // ---- Start-up and saved progress (GameManager.cpp) -------------------------
  void Start() override;
  void InitializeGameProfile(const std::function<void()>& callback);
  void InitializeGameSettings();
  void InitializePlayerSettings();
  void SwitchVibration();
  void SwitchMusic();
  void SwitchSounds();
  void SaveNoAds();
  bool AdsIsAvailable() const;
  AdsProvider GetCurrentAdsProvider() const;
  engine::Transform* GetRainParent() const { return RainRoot.Get(); }

  /// Reads both save forms of "skins" ("10,3,7" and the old "10-0-1-0-0,12-2-1-0-0").
  /// An entry that is not an integer is skipped with a logged error naming the key
  /// and the text; the readable ones are kept in order, duplicates included.
  static std::vector<int> StringToSkinsList(const std::string& text);
  void SaveSkinsList();
  // The old save form with colour states.
  static std::map<int, SkinState> StringToSkinsDictionary(const std::string& text);
  static SkinState StringToSkinState(const std::string& text, int& index);
  static std::string SkinStateToString(const SkinState& state, int index);
  void SaveSkinsDictionary();

  void LevelRestart() { OnGameStateChanged.Invoke(GameState::Restart); }
  void LevelDone() { OnGameStateChanged.Invoke(GameState::Done); }
  void LevelNext() { OnGameStateChanged.Invoke(GameState::Next); }
  void LevelFail() { OnGameStateChanged.Invoke(GameState::Fail); }

  // ---- Level flow (GameManagerLevels.cpp) -------------------------------------
  void StartGame();
  void LevelCompleted(bool failed, bool skipOrRevive);
  /// Builds the level of CurrentLevel (retry or initialization) or the next one; returns its needed points.
  int NextLevel(bool retry, bool initialization, bool skipOrReviveAds);
  int SelectNextLevel();
  /// Opens the rate-app window.
  void RateApp();
  int InstantiateLevel(int LevelIndex);
  engine::GameObject* InstantiateLevelTemplate(int LevelIndex) { return InstantiateLevel_Internal(LevelIndex); }
  engine::GameObject* InstantiateLevel_Internal(int index);
  int LevelsCount() const;
  int GetLevelCount() const { return LevelsCount(); }
  std::string GetLevelTemplateName(int index) const;
  int GetLoopNumber() const;
  /// (L - 1) mod n of the current level: the list position it plays.
  int CurrentLevelIndex() const;
  /// Clears the run-time listeners of OnGameStateChanged, re-creates the character from
  /// the worn skin (ResetPlayerInstance) or resets it in place, and subscribes its
  /// OnStartGameHandler.
  void ResetPlayer();
  /// Points every virtual camera at the player while IsTracking.
  void AddPlayerTransformToCam();
  void SkipLevel();
  void RevivePlayer();
  void StartLevelAnalytics(int level);
  void LevelPassedAnalytics(int level, int time);
  void LevelLoosedAnalytics(int level, int time, int progress, Vantor::AppSDK::Services::LevelResult result);
  int ScoreForLevel() const { return CurrentScore; }
  int GetLevelTime() const;
  void UpdateLevelProgress(int progress);
  int GetLevelProgress() const { return _levelProgress; }
  Vantor::Casual::SDK::EnvironmentData* InitializeEnvironment(const std::string& name);
  const LevelInfo& CurrentLevelInfo() const { return _currentLevelInfo; }

  // ---- Economy (GameManagerEconomy.cpp) ---------------------------------------
  void IncreaseCoins(bool BigCoin);
  void IncreaseCoins(int amount);
  /// Adds coinsAmount one at a time: to the level's coins (currentCoins) or to the
  /// banked balance, after delayBefore and then every delayStep seconds.
  engine::Routine IncreaseCoinsAnimatedRoutine(int coinsAmount, float delayBefore, float delayStep, bool currentCoins);
  void IncreaseCoinsAndSave(int coinsAmount);
  /// The same, with the coin-fly effect from the element at effectTransform.
  void IncreaseCoinsAndSave(int coinsAmount, engine::Transform* effectTransform);
  /// Coin-fly effect from a screen point, then the level's coins rise one at a time with it.
  void IncreaseCoinsDelayed(int coinsAmount, glm::vec2 effectScreenPosition);
  /// Stores the new balance at once, then the counter rises with the coin-fly effect.
  void IncreaseCoinsAndSaveDelayed(int coinsAmount, engine::Transform* effectTransform);
  void GetFreeCoins();
  int GetMultipliedCurrentCoinsCount() const;
  void SaveCollectedCoins(bool multiplied);

  void IncreaseKeys();
  void SaveCollectedKeys();
  void DecreaseKeys();
  void DecreaseAdsKeys();
  void ShowKeysRewarded();
  void OnKeysRewardedSuccess();
  void ShowAdsChestsRewarded();
  void OnAdsChestsRewardedSuccess();

  void IncreaseScore(bool SpecialAction);
  void IncreaseScore(int income);
  void SpecialActionReaction() {}

  int AccumulatePoints();
  void UnlockAccumulatedSkin(int skinIndex);
  void ResetAccumulationProgress();

  /// True a day after the last claim, and also when the last claim lies in the future
  /// (the device clock was set back).
  bool IsDailyRewardAvailable() const;
  int GetTotalDailyRewards() const { return static_cast<int>(DailyRewards.size()); }
  void GetDailyReward(bool multiplied);

  bool CanShowPrizeMachine();
  void PrizeMachineWasClosed();
  void AdsChestsWasClosed();
  bool CanShowAdsChests() const;

  // The catalogue's Common skins come from the skins controller, which owns the catalogue
  // (none without one: the price is then that of one owned skin).
  int GetCurrentSkinCost(bool elite) const;
  int GetCountUnlockedCommonSkins() const;
  std::vector<int> GetLockedCommonSkins() const;
  /// Pays for a skin; chooses and unlocks nothing.
  bool BuySkin(bool elite);
  /// Pays for the skin and owns it in one write of the store, so a kill never leaves the
  /// coins paid without the skin (the skins window's random unlock, whose animation only
  /// shows the skin afterwards). False, with nothing spent, when the coins do not reach
  /// the price or the skin is owned already. Reports the unlock to analytics; the
  /// unlock effect and wearing the skin are the caller's, when it shows the skin.
  bool BuySkinAndUnlock(bool elite, int skinIndex);
  bool IsSkinUnlocked(int skinIndex) const;
  /// Owns the skin (saved), puts it on when `needApply` (which saves "cskin"), and
  /// reports the unlock to analytics when the catalogue describes the skin.
  void UnlockSkin(int skinIndex, bool needApply);
  void SwitchCurrentSkin(int newSkinIndex, engine::Ref<PlayerController> newController);

  // Old colour operations over SkinsStates; a skin without an entry has the default state.
  bool IsColorUnlocked(int skinIndex, int colorNumber) const;
  void SwitchColor(int skinIndex, int newColorIndex);
  SkinState GetSkinState(int skinIndex) const;
  void UnlockColor(int skinIndex, int color);

 private:
  // Reads an int key that must be at least `minimum`; a smaller saved value is
  // logged and read as `fallback` (a level or day below 1 would index out of the lists).
  static int ReadAtLeast(const char* key, int fallback, int minimum);
  void SaveLevelAndScore();
  void RefreshCoins() const;
  /// Stores "coins": the balance and the prize coins still counting up on screen.
  void SaveCoins() const;
  // Coins paid by IncreaseCoinsAndSaveDelayed that the counter has not reached yet; every
  // save of the balance includes them, so a second prize (or any purchase) while the
  // first still counts up does not store a balance without the rest of the first.
  int _coinsOnTheirWay = 0;
  void RefreshKeys() const;
  /// The worn skin's character at start-up; a saved skin the catalogue lacks falls back
  /// to DEFAULT_SKIN with a logged error.
  void PutOnSavedSkin();

  std::string _currentEnvTemplateName;
  engine::Ref<engine::GameObject> _currentEnv;
  float _startLevelTime = 0;
  int _levelProgress = 0;
  LevelInfo _currentLevelInfo;
  bool _needSendLevelStartEvent = false;
  CohortData _activeCohort;
  engine::Ref<engine::GameObject> _debugLevel;
  bool _isDebug = false;
  // Defaults for records the cohort does not carry (made on first need).
  mutable std::unique_ptr<CommonGameConfig> _defaultConfig;
  mutable std::unique_ptr<SpecificConfigurationProfile> _defaultProfile;
  mutable std::unique_ptr<LevelsPreset> _defaultLevels;
  mutable std::unique_ptr<Mechanics::PrizeMachinePreset> _defaultPrizeMachine;
  mutable std::unique_ptr<GraphicsSettingsConfig> _defaultGraphics;
};

}  // namespace Vantor::Casual::SDK
