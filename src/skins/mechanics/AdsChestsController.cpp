/*
 * Runs the ads chest offer from opening to payment. ShowWindow starts an opening, and the ad's
 * outcome comes back through one of the OnRewarded methods; on success GenerateReward resets the
 * table, lays out the chances, draws an entry, shows it in the window and pays it through the game
 * manager. The Rewards table doubles as working state, since the used marks and draw ranges are
 * written into its entries.
 */
#include "skins/mechanics/AdsChestsController.h"

#include <fmt/format.h>

#include "core/GameManager.h"
#include "core/SdkLogger.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "gui/LazyWindow.h"
#include "skins/SkinsController.h"
#include "skins/mechanics/AdsChestsWindowController.h"
#include "skins/mechanics/WeightedDraw.h"

namespace Vantor::Casual::SDK::Mechanics {

using Vantor::AppSDK::Core::SdkLogger;

void AdsChestsController::Describe(engine::TypeBuilder<AdsChestsController>& t) {
  using C = AdsChestsController;
  t.Base<Vantor::AppSDK::Core::GenericMBSingletone<AdsChestsController>>();
  t.Field("Rewards", &C::Rewards);
  t.Field("WindowTemplate", &C::WindowTemplate);
  t.Field("WindowSiblingIndex", &C::WindowSiblingIndex);
  t.Field("_adsChestsWindowController", &C::_adsChestsWindowController);
  t.Method("ShowWindow", &C::ShowWindow);
  t.Method("OnRewardedSuccess", &C::OnRewardedSuccess);
  t.Method("OnRewardedFailure", &C::OnRewardedFailure);
  t.Method("InitializeChances", &C::InitializeChances);
}

// Builds on first use and keeps the result. After a failed build the reference stays empty, so the
// next call tries again.
AdsChestsWindowController* AdsChestsController::Window() {
  if (!_adsChestsWindowController)
    _adsChestsWindowController = BuildWindowWith<AdsChestsWindowController>(WindowTemplate, transform(), WindowSiblingIndex, "AdsChestsController");
  return _adsChestsWindowController.Get();
}

// Unlike Window(), this never builds the window.
bool AdsChestsController::WindowBuilt() const { return static_cast<bool>(_adsChestsWindowController); }

void AdsChestsController::ShowWindow() {
  AdsChestsWindowController* window = Window();
  if (!window) {
    // Without a window there is no offer; the level-end flow must go on.
    engine::Log::Error("AdsChestsController: no AdsChestsWindowController to show; the chests are skipped");
    if (GameManager* gm = GameManager::Instance()) gm->AdsChestsWasClosed();
    return;
  }
  // Each opening may pay once more, so the mark is cleared before the window is shown.
  _paidThisOpening = false;
  window->Show();
}

void AdsChestsController::OnRewardedSuccess() {
  AdsChestsWindowController* window = Window();
  if (!window || !window->IsOpen() || _paidThisOpening) {
    engine::Log::Warning("AdsChestsController: a chest ad was watched with no chest on offer; it pays nothing");
    return;
  }
  // Set before the draw, so a repeated success callback cannot pay a second time. It stays set
  // even when the draw finds nothing.
  _paidThisOpening = true;
  GenerateReward();
  window->ShowTapToContinue(true);
}

void AdsChestsController::OnRewardedDismissed() {
  if (AdsChestsWindowController* window = Window()) window->OnAdNotWatched();
}

void AdsChestsController::OnRewardedFailure() {
  if (AdsChestsWindowController* window = Window()) window->Close();
}

void AdsChestsController::InitializeChances() {
  SdkLogger::Info("InitializeChances");
  const GameManager* gm = GameManager::Instance();
  // Owned skins must be marked before LayOut, which gives chances only to entries still unused.
  for (AdsChestReward& reward : Rewards)
    if (reward.RewardType == RewardType::Skin && gm && gm->IsSkinUnlocked(reward.CoinsCount)) reward.MarkAsUsed();
  WeightedDraw::LayOut(Rewards, [](size_t i, AdsChestReward& reward) {
    // An owned skin is marked already, so an entry reaching this point unmarked was left out for
    // its weight.
    if (!reward.AlreadyUsed) {
      engine::Log::Warning(
          fmt::format("AdsChestsController: Rewards[{}] has weight {}; it is never drawn", i, reward.Weight));
      reward.MarkAsUsed();
    }
    SdkLogger::Info(fmt::format("Reward {} {} was used", i, reward.CoinsCount));
  });
}

std::optional<size_t> AdsChestsController::GenerateReward() {
  // Marks from the last draw are cleared and worked out afresh, so the table follows the skins
  // owned now.
  for (AdsChestReward& reward : Rewards) reward.Default();
  InitializeChances();
  const std::optional<WeightedDraw::Span> span = WeightedDraw::DrawableSpan(Rewards);
  if (!span) {
    engine::Log::Error("AdsChestsController: no reward can be drawn (every skin owned, or no weight of 1 or more); "
                       "the chest is empty");
    return std::nullopt;
  }
  // The upper bound of Range is exclusive, hence the + 1: a span of 1 to 10 gives Range(1, 11),
  // and 10 can still be drawn.
  const int v = engine::Random::Current().Range(span->min, span->max + 1);
  SdkLogger::Info(fmt::format("Random value = {}", v));
  const std::optional<size_t> drawn = WeightedDraw::At(Rewards, v);
  if (!drawn) return std::nullopt;
  const AdsChestReward& reward = Rewards[*drawn];
  AdsChestsWindowController* window = Window();
  GameManager* gm = GameManager::Instance();
  if (reward.RewardType == RewardType::Skin) {
    const SkinsController* skins = SkinsController::Instance();
    // Showing and paying are independent: a missing window or icon does not stop the unlock below.
    if (window) window->RewardSkin(skins ? skins->GetIconForSkin(reward.CoinsCount) : nullptr);
    if (gm) gm->UnlockSkin(reward.CoinsCount, false);
  } else {
    if (window) window->RewardGold(reward.CoinsCount);
    if (gm) gm->IncreaseCoinsAndSave(reward.CoinsCount);
  }
  return drawn;
}

}  // namespace Vantor::Casual::SDK::Mechanics
