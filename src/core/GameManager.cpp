/*
 * Starts the game from the settled cohort and the player's save, and reads and writes the saved
 * switches and skins. Start asks InitializeGameProfile for the cohort; its callback then reads the
 * save, puts on the skin, enters the level and hands the settings to the GUI, sound, vibration,
 * particles, prize machine and ads, in that order. The Active getters stand between the cohort and
 * the code here: a record that is absent or of another type is replaced by defaults. Damaged saved
 * values are logged and read as a fallback.
 */
#include "core/GameManager.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <string_view>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "ads/SaveHelper.h"
#include "ads/VantorAdsManager.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/vcam/VirtualCamera.h"
#include "feedback/AudioManager.h"
#include "gui/GraphicsSettingsConfig.h"
#include "gui/GuiController.h"
#include "skins/SkinsController.h"
#include "skins/mechanics/PrizeMachineController.h"
#include "services/ServicesInitializer.h"
#include "services/VantorAbTestManager.h"
#include "feedback/VibrationController.h"
#include "gui/ParticleController.h"
#include "services/VantorAnalytics.h"

namespace Vantor::Casual::SDK {

using engine::Log;
using engine::PlayerPrefs;
namespace Ads = Vantor::AppSDK::Services::Ads;

namespace {

// Empty pieces are kept and there is at least one piece: "3,,5" gives "3", "" and "5". The pieces
// point into text, so it must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// A 32-bit signed decimal integer, spaces around it allowed, a leading '+' too.
std::optional<int> ParseInt(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be the number: "12a" stops before the end and 99999999999 does not fit an
  // int, so both are refused.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// A saved int, whatever kind the store holds it as: an int as it is, a whole
// float or an integer text with a logged error (the store is only written by us,
// so another kind is damage), anything else as the absent value.
int ReadSavedInt(const char* key, int absent) {
  auto value = engine::Runtime::Current().Prefs().Get(key);
  // A key that was never saved is normal on a fresh install, so it is not logged.
  if (!value) return absent;
  if (auto* i = std::get_if<int>(&*value)) return *i;
  if (auto* f = std::get_if<float>(&*value)) {
    if (std::isfinite(*f) && *f >= static_cast<float>(INT_MIN) && *f <= static_cast<float>(INT_MAX)) {
      Log::Error(fmt::format("Saved \"{}\" holds the number {} instead of an integer; read as {}", key, *f,
                             static_cast<int>(*f)));
      return static_cast<int>(*f);
    }
    Log::Error(fmt::format("Saved \"{}\" holds the number {}, not an integer; read as {}", key, *f, absent));
    return absent;
  }
  // Int and float have returned by now; std::get throws on any other kind than text, so a new kind
  // in the store needs its own branch above.
  const std::string& text = std::get<std::string>(*value);
  if (auto parsed = ParseInt(text)) {
    Log::Error(fmt::format("Saved \"{}\" holds the text \"{}\" instead of an integer; read as {}", key, text, *parsed));
    return *parsed;
  }
  Log::Error(fmt::format("Saved \"{}\" holds the text \"{}\", not an integer; read as {}", key, text, absent));
  return absent;
}

// A saved text; an int or float under the key is read as its text form.
std::optional<std::string> ReadSavedText(const char* key) {
  auto value = engine::Runtime::Current().Prefs().Get(key);
  if (!value) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&*value)) return *s;
  if (auto* i = std::get_if<int>(&*value)) return std::to_string(*i);
  return fmt::format("{}", std::get<float>(*value));
}

// Only reports; the replacement by defaults happens in the Active getters. A reference to an
// object of the wrong type and an empty reference get different messages, so the two mistakes in
// the data can be told apart in the log.
template <class T>
void CheckPresetOf(const CohortData& cohort, const engine::Ref<engine::ScriptableObject>& preset, const char* field,
                   const char* typeName) {
  if (CohortData::As<T>(preset)) return;
  if (engine::ScriptableObject* other = preset.Get())
    Log::Error(fmt::format("GameManager: cohort \"{}\": {} \"{}\" is a {}, not a {}; the defaults serve",
                           cohort.CohortName, field, other->assetPath, other->GetType().name, typeName));
  else
    Log::Error(fmt::format("GameManager: cohort \"{}\" has no {}; the defaults serve", cohort.CohortName, field));
}

// A record with the defaults of its type, for a cohort that lacks one.
template <class T>
std::unique_ptr<T> MakeDefault() {
  // The record does not come from an asset, so its type and name are set by hand; the name tells
  // it apart from a cohort's record.
  auto record = std::make_unique<T>();
  record->SetTypeInfo(&engine::TypeOf<T>());
  record->name = "defaults";
  return record;
}

// Only a saved 1 means muted, so a missing key leaves the switch on. WriteSwitch stores the same 1
// or 0.
bool ReadSwitchMuted(const char* key) { return ReadSavedInt(key, 0) == 1; }

void WriteSwitch(const char* key, bool muted) { PlayerPrefs::SetInt(key, muted ? 1 : 0); }

}  // namespace

// ---- Construction and registration ---------------------------------------------

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

// The names given here are used by scene data, scene events and automation, so renaming one breaks
// what refers to it. Fields marked RunTime are readable under their names but not set from data.
void GameManager::Describe(engine::TypeBuilder<GameManager>& t) {
  engine::RegisterEnum<GameState>("GameState", {{"Start", GameState::Start},
                                                {"Done", GameState::Done},
                                                {"Restart", GameState::Restart},
                                                {"Fail", GameState::Fail},
                                                {"Next", GameState::Next}});
  using G = GameManager;
  t.Base<GenericMBSingletone<GameManager>>();
  // Editor-set.
  t.Field("VirtualCameras", &G::VirtualCameras);
  t.Field("RainRoot", &G::RainRoot);
  t.Field("EnvironmentData", &G::EnvironmentData);
  t.Field("OnGameStateChanged", &G::OnGameStateChanged);
  t.Field("IsTracking", &G::IsTracking);
  t.Field("DailyRewardActive", &G::DailyRewardActive);
  t.Field("DailyRewards", &G::DailyRewards);
  t.Field("EliteSkinCost", &G::EliteSkinCost);
  t.Field("_debugLevel", &G::_debugLevel);
  t.Field("_isDebug", &G::_isDebug);
  // Run-time state: the save and play set it, data cannot; automation reads it.
  t.Field("GameOver", &G::GameOver).RunTime();
  t.Field("VibrationMuted", &G::VibrationMuted).RunTime();
  t.Field("SoundsMuted", &G::SoundsMuted).RunTime();
  t.Field("MusicMuted", &G::MusicMuted).RunTime();
  t.Field("NoAds", &G::NoAds).RunTime();
  t.Field("CurrentLevel", &G::CurrentLevel).RunTime();
  t.Field("CurrentScore", &G::CurrentScore).RunTime();
  t.Field("BestScore", &G::BestScore).RunTime();
  t.Field("CoinsCount", &G::CoinsCount).RunTime();
  t.Field("KeysCount", &G::KeysCount).RunTime();
  t.Field("AdsKeysCount", &G::AdsKeysCount).RunTime();
  t.Field("CurrentSkin", &G::CurrentSkin).RunTime();
  t.Field("SecondarySkin", &G::SecondarySkin).RunTime();
  t.Field("CurrentDay", &G::CurrentDay).RunTime();
  t.Field("UnlockedSkins", &G::UnlockedSkins).RunTime();
  t.Field("CurrentCoinsCollected", &G::CurrentCoinsCollected).RunTime();
  t.Field("CurrentKeysCollected", &G::CurrentKeysCollected).RunTime();
  t.Field("CurrentLevelGO", &G::CurrentLevelGO).RunTime();
  t.Field("Gui", &G::Gui).RunTime();
  t.Field("CurrentAccumulationProgress", &G::CurrentAccumulationProgress).RunTime();

  // Operations for the scenes' events and for automation.
  t.Method("StartGame", &G::StartGame);
  t.Method("LevelCompleted", &G::LevelCompleted);
  t.Method("NextLevel", &G::NextLevel);
  t.Method("SelectNextLevel", &G::SelectNextLevel);
  t.Method("RateApp", &G::RateApp);
  t.Method("PrizeMachineWasClosed", &G::PrizeMachineWasClosed);
  t.Method("AdsChestsWasClosed", &G::AdsChestsWasClosed);
  t.Method("LevelRestart", &G::LevelRestart);
  t.Method("LevelDone", &G::LevelDone);
  t.Method("LevelNext", &G::LevelNext);
  t.Method("LevelFail", &G::LevelFail);
  t.Method("SkipLevel", &G::SkipLevel);
  t.Method("RevivePlayer", &G::RevivePlayer);
  t.Method("ResetPlayer", &G::ResetPlayer);
  t.Method("AddPlayerTransformToCam", &G::AddPlayerTransformToCam);
  t.Method("LevelsCount", &G::LevelsCount);
  t.Method("GetLevelCount", &G::GetLevelCount);
  t.Method("GetLevelTemplateName", &G::GetLevelTemplateName);
  t.Method("GetLoopNumber", &G::GetLoopNumber);
  t.Method("ScoreForLevel", &G::ScoreForLevel);
  t.Method("GetLevelTime", &G::GetLevelTime);
  t.Method("UpdateLevelProgress", &G::UpdateLevelProgress);
  t.Method("GetLevelProgress", &G::GetLevelProgress);
  t.Method("SwitchVibration", &G::SwitchVibration);
  t.Method("SwitchMusic", &G::SwitchMusic);
  t.Method("SwitchSounds", &G::SwitchSounds);
  t.Method("SaveNoAds", &G::SaveNoAds);
  t.Method("AdsIsAvailable", &G::AdsIsAvailable);
  t.Method("SaveSkinsList", &G::SaveSkinsList);
  // The method has more than one form, so the cast picks the one that takes a bool; a bare address
  // would be ambiguous. IncreaseCoinsAndSave and IncreaseScore are picked the same way.
  t.Method("IncreaseCoins", static_cast<void (G::*)(bool)>(&G::IncreaseCoins));
  t.Method("IncreaseCoinsAndSave", static_cast<void (G::*)(int)>(&G::IncreaseCoinsAndSave));
  t.Method("GetFreeCoins", &G::GetFreeCoins);
  t.Method("GetMultipliedCurrentCoinsCount", &G::GetMultipliedCurrentCoinsCount);
  t.Method("SaveCollectedCoins", &G::SaveCollectedCoins);
  t.Method("IncreaseKeys", &G::IncreaseKeys);
  t.Method("SaveCollectedKeys", &G::SaveCollectedKeys);
  t.Method("DecreaseKeys", &G::DecreaseKeys);
  t.Method("DecreaseAdsKeys", &G::DecreaseAdsKeys);
  t.Method("ShowKeysRewarded", &G::ShowKeysRewarded);
  t.Method("OnKeysRewardedSuccess", &G::OnKeysRewardedSuccess);
  t.Method("ShowAdsChestsRewarded", &G::ShowAdsChestsRewarded);
  t.Method("OnAdsChestsRewardedSuccess", &G::OnAdsChestsRewardedSuccess);
  t.Method("IncreaseScore", static_cast<void (G::*)(bool)>(&G::IncreaseScore));
  t.Method("SpecialActionReaction", &G::SpecialActionReaction);
  t.Method("AccumulatePoints", &G::AccumulatePoints);
  t.Method("UnlockAccumulatedSkin", &G::UnlockAccumulatedSkin);
  t.Method("ResetAccumulationProgress", &G::ResetAccumulationProgress);
  t.Method("IsDailyRewardAvailable", &G::IsDailyRewardAvailable);
  t.Method("GetTotalDailyRewards", &G::GetTotalDailyRewards);
  t.Method("GetDailyReward", &G::GetDailyReward);
  t.Method("CanShowPrizeMachine", &G::CanShowPrizeMachine);
  t.Method("CanShowAdsChests", &G::CanShowAdsChests);
  t.Method("IsSkinUnlocked", &G::IsSkinUnlocked);
  t.Method("UnlockSkin", &G::UnlockSkin);
  t.Method("IsColorUnlocked", &G::IsColorUnlocked);
  t.Method("SwitchColor", &G::SwitchColor);
  t.Method("UnlockColor", &G::UnlockColor);
}

// ---- Active cohort ---------------------------------------------------------------

const CommonGameConfig& GameManager::ActiveConfig() const {
  // The type is checked on each call. The defaults are built at the first miss and kept, so later
  // misses return the same object. With an empty cohort each call ends in the defaults. The four
  // getters below work alike, each with its own record.
  if (auto* record = CohortData::As<CommonGameConfig>(_activeCohort.MainPreset)) return *record;
  if (!_defaultConfig) _defaultConfig = MakeDefault<CommonGameConfig>();
  return *_defaultConfig;
}

const SpecificConfigurationProfile& GameManager::GameCurrentProfile() const {
  if (auto* record = CohortData::As<SpecificConfigurationProfile>(_activeCohort.SpecificPreset)) return *record;
  if (!_defaultProfile) _defaultProfile = MakeDefault<SpecificConfigurationProfile>();
  return *_defaultProfile;
}

const LevelsPreset& GameManager::ActiveLevelsPreset() const {
  if (auto* record = CohortData::As<LevelsPreset>(_activeCohort.LevelsPreset)) return *record;
  if (!_defaultLevels) _defaultLevels = MakeDefault<LevelsPreset>();
  return *_defaultLevels;
}

const Mechanics::PrizeMachinePreset& GameManager::ActivePrizeMachinePreset() const {
  if (auto* record = CohortData::As<Mechanics::PrizeMachinePreset>(_activeCohort.PrizeMachinePreset)) return *record;
  if (!_defaultPrizeMachine) _defaultPrizeMachine = MakeDefault<Mechanics::PrizeMachinePreset>();
  return *_defaultPrizeMachine;
}

const GraphicsSettingsConfig& GameManager::ActiveGraphicsPreset() const {
  if (auto* record = CohortData::As<GraphicsSettingsConfig>(_activeCohort.GraphicsPreset)) return *record;
  if (!_defaultGraphics) _defaultGraphics = MakeDefault<GraphicsSettingsConfig>();
  return *_defaultGraphics;
}

// ---- Start-up ----------------------------------------------------------------------

void GameManager::Start() {
  GameOver = true;
  // Looked up before the profile step, since the callback runs inside that call and uses Gui.
  Gui = engine::FindObjectOfType<GuiController>();
  // The callback runs before InitializeGameProfile returns and after the cohort is in place, so
  // ActiveConfig already answers with the cohort's values. PutOnSavedSkin works on the CurrentSkin
  // that InitializePlayerSettings has read, so those two steps cannot be swapped.
  InitializeGameProfile([this] {
    InitializeGameSettings();
    InitializePlayerSettings();
    PutOnSavedSkin();
    const int points = NextLevel(true, true, false);
    const CommonGameConfig& config = ActiveConfig();
    if (GuiController* gui = Gui.Get()) gui->InitializeGui(&config, points);
    if (AudioManager* audio = AudioManager::Instance())
      audio->InitializeAudio(GameCurrentProfile().AudioConfig);
    else
      Log::Warning("GameManager: no AudioManager in the scene; the game runs without sound");
    // Vibration, particles and the prize machine are optional: a scene without one of them starts
    // without a warning, unlike one without an AudioManager.
    if (VibrationController* vibration = VibrationController::Instance())
      vibration->Initialize(GameCurrentProfile().VibrationConfig);
    if (ParticleController* particles = ParticleController::Instance())
      particles->_particleConfig = GameCurrentProfile().ParticleConfig;
    if (auto* prizeMachine = Mechanics::PrizeMachineController::Instance())
      prizeMachine->Initialize(ActivePrizeMachinePreset());
    // Two conditions in turn: the rewards are handed to the GUI whenever dailies are active, but
    // their window opens only when a reward is available now.
    if (DailyRewardActive) {
      if (GuiController* gui = Gui.Get()) {
        gui->InitializeDailies(DailyRewards);
        if (IsDailyRewardAvailable()) gui->ShowHideDailies(true);
      }
    }
    // Comes after BindGame in InitializeGameProfile, so the facade can already ask this manager.
    // The three settings are passed by position, the two delays in seconds first and then the
    // frequency in levels.
    Ads::VantorAdsManager::InitializeAds(config.DelayInSecondsBeforeFirstInterstitialAd,
                                         config.DelayInSecondsBetweenInterstitialAds,
                                         config.InterstitialsFrequencyInLevels);
  });
}

// Copies the active cohort, reports missing records, connects the ads facade to this manager and
// then runs callback, which has finished by the time this method returns.
void GameManager::InitializeGameProfile(const std::function<void()>& callback) {
  // A main scene opened without the preloader settles the cohort here.
  if (!Vantor::AppSDK::VantorAbTestManager::ActiveCohort())
    Vantor::AppSDK::Services::ServicesInitializer::EnsureCohortSettled();
  if (const CohortData* cohort = Vantor::AppSDK::VantorAbTestManager::ActiveCohort()) {
    // A copy: switching the active cohort later does not change this game's presets until this
    // method runs again.
    _activeCohort = *cohort;
    // A cohort without one of its records still plays, on that record's defaults.
    CheckPresetOf<CommonGameConfig>(_activeCohort, _activeCohort.MainPreset, "MainPreset", "CommonGameConfig");
    CheckPresetOf<SpecificConfigurationProfile>(_activeCohort, _activeCohort.SpecificPreset, "SpecificPreset",
                                                "SpecificConfigurationProfile");
    CheckPresetOf<LevelsPreset>(_activeCohort, _activeCohort.LevelsPreset, "LevelsPreset", "LevelsPreset");
    CheckPresetOf<Mechanics::PrizeMachinePreset>(_activeCohort, _activeCohort.PrizeMachinePreset,
                                                 "PrizeMachinePreset", "PrizeMachinePreset");
  } else {
    // An empty cohort has no presets, so each Active getter falls back to its defaults.
    _activeCohort = {};
    Log::Error("GameManager: no active cohort; the game runs with the default configuration and no levels");
  }

  // The ads facade asks the game for these on every call; through Instance, so a
  // destroyed manager answers as unbound.
  Ads::VantorAdsManager::BindGame({
      .GetCurrentAdsProvider =
          [] { return InstanceExist() ? Instance()->GetCurrentAdsProvider() : AdsProvider::NoAds; },
      .NoAds = [] { return InstanceExist() ? Instance()->NoAds : SaveHelper::isNoAdsPurchased(); },
      .InterstitialsEnabled = [] { return InstanceExist() ? Instance()->ActiveConfig().InterstitialsEnabled : true; },
      .InterstitialsFrequencyInLevels =
          [] { return InstanceExist() ? Instance()->ActiveConfig().InterstitialsFrequencyInLevels : 3; },
  });
  Vantor::AppSDK::Services::VantorAnalytics::SendPlayerCohortToAnalytics();
  if (callback) callback();
}

void GameManager::InitializeGameSettings() {
  VibrationMuted = ReadSwitchMuted(VIBRATION_KEY);
  SoundsMuted = ReadSwitchMuted(SOUND_KEY);
  MusicMuted = ReadSwitchMuted(MUSIC_KEY);
  NoAds = SaveHelper::isNoAdsPurchased();
}

// A value under the minimum is read as fallback, not raised to the minimum; with fallback 1 and
// minimum 1 a saved level 0 is logged and becomes 1. The save itself is not corrected here. An
// absent key gives fallback, so callers must pass one that is at least minimum, or a fresh install
// logs an error.
int GameManager::ReadAtLeast(const char* key, int fallback, int minimum) {
  int value = ReadSavedInt(key, fallback);
  if (value >= minimum) return value;
  Log::Error(fmt::format("Saved \"{}\" is {}, below {}; read as {}", key, value, minimum, fallback));
  return fallback;
}

void GameManager::InitializePlayerSettings() {
  // Levels are counted from 1, so 0 or less is taken as damage; the day number below is held to
  // the same limit.
  CurrentLevel = ReadAtLeast(CURRENT_LEVEL_KEY, 1, 1);
  CurrentScore = ReadSavedInt(CURRENT_SCORE_KEY, 0);
  BestScore = ReadSavedInt(BEST_SCORE_KEY, 0);
  CoinsCount = ReadSavedInt(COINS_KEY, 0);
  KeysCount = ReadSavedInt(KEYS_KEY, 0);
  CurrentSkin = ReadSavedInt(CURRENT_SKIN_KEY, DEFAULT_SKIN);
  SecondarySkin = ReadSavedInt(SECONDARY_SKIN_KEY, DEFAULT_SECONDARY_SKIN);

  // Stands when nothing is saved yet; a readable list replaces it whole, so the default skin is
  // then in the list only if the save names it.
  UnlockedSkins = {DEFAULT_SKIN};
  if (auto text = ReadSavedText(SKINS_KEY)) {
    UnlockedSkins = StringToSkinsList(*text);
    if (UnlockedSkins.empty()) {
      // Nothing readable: the player keeps at least the skin every install starts with.
      Log::Error(fmt::format("Saved \"{}\" = \"{}\" holds no skin index; the owned skins are {}", SKINS_KEY, *text,
                             DEFAULT_SKIN));
      UnlockedSkins = {DEFAULT_SKIN};
    }
  }

  CurrentAccumulationProgress = ReadSavedInt(ACCUMULATION_PROGRESS_KEY, 0);
  CurrentDay = ReadAtLeast(CURRENT_DAY_KEY, 1, 1);

  // The earliest possible time stands for never, so a fresh install and an unreadable text look
  // the same to the daily reward.
  LastDailyReward = DateTime::MinValue();
  if (auto text = ReadSavedText(LAST_DAILY_REWARD_KEY)) {
    if (auto when = DateTime::Parse(*text)) {
      LastDailyReward = *when;
    } else {
      Log::Error(fmt::format("Saved \"{}\" = \"{}\" is not a date and time; the last daily reward is read as never",
                             LAST_DAILY_REWARD_KEY, *text));
    }
  }
}

// Needs CurrentSkin from InitializePlayerSettings. An id the catalogue does not know, or any other
// than the default when there is no catalogue, falls back to the default skin. This method itself
// changes only the field and does not rewrite the saved value.
void GameManager::PutOnSavedSkin() {
  SkinsController* skins = SkinsController::Instance();
  if (!skins) {
    Log::Error("GameManager: no SkinsController in the scene; no player character is made");
    return;
  }
  const SkinsConfigurationPreset* catalogue = skins->SkinsPreset.Get();
  if (CurrentSkin != DEFAULT_SKIN && (!catalogue || !catalogue->GetSkinById(CurrentSkin))) {
    // A skin dropped by an update, or a damaged value: without this no character is built.
    Log::Error(fmt::format("Saved \"{}\" = {} names no skin of the catalogue; the default skin {} is worn",
                           CURRENT_SKIN_KEY, CurrentSkin, DEFAULT_SKIN));
    CurrentSkin = DEFAULT_SKIN;
  }
  skins->ChangeSkin(CurrentSkin, false);
}

// ---- Switches ------------------------------------------------------------------------

void GameManager::SwitchVibration() {
  VibrationMuted = !VibrationMuted;
  WriteSwitch(VIBRATION_KEY, VibrationMuted);
}

void GameManager::SwitchMusic() {
  // Flipped before MuteMusic, which is given no value and is called with the flag already in its
  // new state. Without an AudioManager the choice is still saved.
  MusicMuted = !MusicMuted;
  if (AudioManager* audio = AudioManager::Instance()) audio->MuteMusic();
  WriteSwitch(MUSIC_KEY, MusicMuted);
}

void GameManager::SwitchSounds() {
  SoundsMuted = !SoundsMuted;
  if (AudioManager* audio = AudioManager::Instance()) audio->MuteSounds();
  WriteSwitch(SOUND_KEY, SoundsMuted);
}

void GameManager::SaveNoAds() {
  SaveHelper::SaveNoAds();
  // The field is set as well as the save because the ads facade asks for this manager's NoAds;
  // with the save alone it would get the old answer until the next start.
  NoAds = true;
}

bool GameManager::AdsIsAvailable() const { return Ads::VantorAdsManager::RewardedAdsIsAvailable(); }

// One of the answers bound in InitializeGameProfile. A cohort without a usable main preset gives
// the default, NoAds, which means no ad mechanic at all.
GameManager::AdsProvider GameManager::GetCurrentAdsProvider() const { return ActiveConfig().CurrentAdsProvider; }

// ---- Saved skins ---------------------------------------------------------------------

std::vector<int> GameManager::StringToSkinsList(const std::string& text) {
  // A dash anywhere marks the whole text as the old form with colour states, where only the number
  // before the first dash is the skin: "3-1-1-0-1,5-0-1-0-0" gives 3 and 5, and the plain form
  // "3,5" gives the same. Because of this a negative index cannot be read: "-1" has nothing before
  // its dash and is skipped.
  const bool legacy = text.find('-') != std::string::npos;
  std::vector<int> skins;
  for (std::string_view piece : Split(text, ',')) {
    std::string_view taken = legacy ? Split(piece, '-').front() : piece;
    if (auto index = ParseInt(taken)) {
      skins.push_back(*index);
    } else {
      Log::Error(fmt::format("Saved \"{}\" = \"{}\": the entry \"{}\" is not a skin index and is skipped", SKINS_KEY,
                             text, piece));
    }
  }
  return skins;
}

void GameManager::SaveSkinsList() {
  // Writes the plain form, "0,3,5" for three skins. It goes under the same key as
  // SaveSkinsDictionary's text, so it replaces the colour states that one had stored.
  PlayerPrefs::SetString(SKINS_KEY, fmt::format("{}", fmt::join(UnlockedSkins, ",")));
}

// Reads one entry of index, current colour and three flags: "3-1-1-0-1" gives index 3, colour 1
// and the flags on, off, on. A plain "3" is accepted too, with the colour state of a new
// SkinState.
SkinState GameManager::StringToSkinState(const std::string& text, int& index) {
  SkinState state;
  auto parts = Split(text, '-');
  // A part that is missing and one that is not a number look alike, so an entry cut short keeps
  // the defaults for the rest.
  auto part = [&](size_t i) { return i < parts.size() ? ParseInt(parts[i]) : std::nullopt; };
  // -1 tells the caller that no index was found; StringToSkinsDictionary drops such an entry.
  index = part(0).value_or(-1);
  state.CurrentColor = part(1).value_or(state.CurrentColor);
  if (auto v = part(2)) state.FirstColor = *v == 1;
  if (auto v = part(3)) state.SecondColor = *v == 1;
  if (auto v = part(4)) state.ThirdColor = *v == 1;
  return state;
}

std::map<int, SkinState> GameManager::StringToSkinsDictionary(const std::string& text) {
  std::map<int, SkinState> states;
  for (std::string_view entry : Split(text, ',')) {
    int index = -1;
    SkinState state = StringToSkinState(std::string(entry), index);
    if (index < 0) {
      Log::Error(fmt::format("Saved \"{}\" = \"{}\": the entry \"{}\" has no skin index and is skipped", SKINS_KEY,
                             text, entry));
      continue;
    }
    // The first entry for an index wins; a later one is logged and dropped.
    if (states.contains(index)) {
      Log::Error("Dublicated skin index found: " + std::to_string(index));
      continue;
    }
    states.emplace(index, state);
  }
  return states;
}

// The reverse of StringToSkinState, which tests the flags against 1, so they must be written as 1
// and 0.
std::string GameManager::SkinStateToString(const SkinState& state, int index) {
  return fmt::format("{}-{}-{}-{}-{}", index, state.CurrentColor, state.FirstColor ? 1 : 0, state.SecondColor ? 1 : 0,
                     state.ThirdColor ? 1 : 0);
}

void GameManager::SaveSkinsDictionary() {
  // The old form shares the "skins" key with the owned list, so it is written for
  // every owned skin (with its colour state, or the default one); writing only the
  // skins that have a colour state would drop the others from the save.
  std::vector<std::string> entries;
  std::vector<int> written;
  for (int index : UnlockedSkins) {
    // A skin listed twice is written once, as StringToSkinsDictionary would report the second
    // entry as a duplicate.
    if (std::find(written.begin(), written.end(), index) != written.end()) continue;
    written.push_back(index);
    // Looked up without inserting, unlike operator[], so saving adds no states. A state whose skin
    // is not owned is not written.
    auto it = SkinsStates.find(index);
    entries.push_back(SkinStateToString(it != SkinsStates.end() ? it->second : SkinState{}, index));
  }
  PlayerPrefs::SetString(SKINS_KEY, fmt::format("{}", fmt::join(entries, ",")));
}

}  // namespace Vantor::Casual::SDK
