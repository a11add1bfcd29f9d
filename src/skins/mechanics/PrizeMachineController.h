#pragma once
// The prize machine's visit: each key opens one box of the player's choice; a box holds
// coins drawn by weight from the cohort's table or, at most once a visit, a locked
// prize-machine skin. When the keys run out the player may watch a rewarded ad for a
// full set more, a configured number of times; then the window closes and the
// level-end flow goes on. Nothing of a visit is saved: keys and coins are the game
// manager's and are saved as they change.
//
// Where the table is unsound the visit still runs and never pays twice:
// - prizes with a weight below 1 are out of the draw (logged), and a skin weight
//   below 1 means no skin is offered;
// - when every coin prize of the table has been used in the visit (more boxes than
//   prizes) the used ones go back into the draw;
// - a table with no prize that can be drawn leaves the box empty (logged);
// - a box opened with no key left, or opened twice, pays nothing;
// - the ad offer shows only while a closed box is left for its keys.
#include <optional>
#include <string>
#include <vector>

#include "core/GenericMBSingletone.h"
#include "engine/assets/AssetRef.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "skins/mechanics/PrizeMachinePreset.h"

namespace Vantor::Casual::SDK::Mechanics {

class PrizeComponent;
class PrizeMachineWindowController;

class PrizeMachineController : public Vantor::AppSDK::Core::GenericMBSingletone<PrizeMachineController> {
 public:
  static void Describe(engine::TypeBuilder<PrizeMachineController>& t);

  /// Keeps the cohort's settings and a copy of its prize table (the visit marks prizes
  /// used); at game start.
  void Initialize(const PrizeMachinePreset& preset);
  /// Starts a visit and shows the window.
  void ShowPrizeMachine();
  /// Opens `box` with one key: the key is spent, the prize drawn and shown, in this call.
  void UseKeyForReward(PrizeComponent* box);
  /// The key ad was watched (GameManager.OnKeysRewardedSuccess set the ad keys).
  void OnRewardedSuccess();
  void OnRewardedFailure();
  bool RewardedAdsIsAvailable() const;
  void SwitchMainToAds();
  void ShowTapToContinue();
  void UpdateProgressBarValue();

  /// The draw table for the next box: coin prizes still in the pool tile 0..n in
  /// table order, the skin on offer takes the next WeightForSkin values.
  void InitializeChances();

  // Read by tests and automation.
  const std::vector<PrizeMachineReward>& GoldRewards() const { return _goldRewards; }
  std::optional<int> SkinOnOffer() const { return _indexSkinForReward; }
  bool SkinWasRewarded() const { return _skinWasRewarded; }
  int OpenedChests() const { return _openedChests; }
  int RewardedAdsShownCount() const { return _rewardedAdsShownCount; }
  int MinimalChanceForSkin() const { return _minimalChanceForSkin; }
  int MaximalChanceForSkin() const { return _maximalChanceForSkin; }
  /// The window, built from WindowTemplate the first time it is needed (it rests hidden
  /// until a level's end opens it); nullptr without a usable template.
  PrizeMachineWindowController* Window();
  bool WindowBuilt() const;

  // Editor-set.
  engine::AssetRef<engine::GameObject> WindowTemplate;
  int WindowSiblingIndex = -1;  // its place among this object's children (draw order)

 private:
  void SetupSkinRewardIcon(std::optional<int> skin);
  void ShowWindow();
  void DecreaseProgressBar();
  void GenerateReward();
  void SkinRewarding();
  void GoldRewarding(PrizeMachineReward& reward);
  void CheckKeys();
  bool HasKey() const;
  int PrizeCount();

  int _minimalChanceForSkin = 0;
  int _maximalChanceForSkin = -1;
  std::optional<int> _indexSkinForReward;
  int _openedChests = 0;
  bool _skinWasRewarded = false;
  int _rewardedAdsShownCount = 0;
  engine::Ref<PrizeMachineWindowController> _prizeMachineWindowController;
  engine::Ref<PrizeComponent> _activePrizeComponent;
  // The preset's values; a visit before Initialize runs on the defaults with no coin prizes.
  std::string _presetName = "(none)";
  int _rewardedAdsCount = 2;
  int _weightForSkin = 10;
  std::vector<PrizeMachineReward> _goldRewards;
  bool _reportedWeights = false;
};

}  // namespace Vantor::Casual::SDK::Mechanics
