#pragma once
// The ads chests: one prize for one watched rewarded ad, drawn by weight from the
// table; skins the player owns already are left out of the draw.
//
// A table entry with a weight below 1 is never drawn (logged); when nothing can be
// drawn the ad pays nothing (logged) and the window still offers its way on. One
// opening of the window pays at most once.
#include <optional>
#include <vector>

#include "core/GenericMBSingletone.h"
#include "engine/assets/AssetRef.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "skins/mechanics/AdsChestReward.h"

namespace Vantor::Casual::SDK::Mechanics {

class AdsChestsWindowController;

class AdsChestsController : public Vantor::AppSDK::Core::GenericMBSingletone<AdsChestsController> {
 public:
  static void Describe(engine::TypeBuilder<AdsChestsController>& t);

  /// Opens the window (built the first time, under this object).
  void ShowWindow();
  /// The ad was watched: the prize is drawn and shown, then tap-to-continue.
  void OnRewardedSuccess();
  /// The ad closed without a reward: the window's buttons come back.
  void OnRewardedDismissed();
  void OnRewardedFailure();

  void InitializeChances();
  /// Draws and pays the prize; the index of the reward paid, or nothing.
  std::optional<size_t> GenerateReward();

  /// The window, built from WindowTemplate the first time it is needed (it rests hidden
  /// until a level's end offers the chest); nullptr without a usable template.
  AdsChestsWindowController* Window();
  bool WindowBuilt() const;

  // Editor-set.
  std::vector<AdsChestReward> Rewards;
  engine::AssetRef<engine::GameObject> WindowTemplate;
  int WindowSiblingIndex = -1;  // its place among this object's children (draw order)
  engine::Ref<AdsChestsWindowController> _adsChestsWindowController;  // once built

 private:
  bool _paidThisOpening = false;
};

}  // namespace Vantor::Casual::SDK::Mechanics
