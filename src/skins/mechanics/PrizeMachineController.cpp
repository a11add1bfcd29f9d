/*
 * Runs a prize machine visit from the choice of the skin on offer to the last opened box.
 * ShowPrizeMachine frees the used prizes, picks the skin and opens the window. Each box press then
 * enters UseKeyForReward, which lays out the chances, locks the boxes, spends a key and draws, in
 * that order. The prize goes to the pressed box for display and to the game manager for the
 * payout. Initialize has to come before the first visit for the preset's table to be in play.
 */
#include "skins/mechanics/PrizeMachineController.h"

#include <optional>

#include <fmt/format.h>

#include "core/GameManager.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "gui/LazyWindow.h"
#include "skins/SkinsController.h"
#include "skins/mechanics/PrizeComponent.h"
#include "skins/mechanics/PrizeMachineWindowController.h"
#include "skins/mechanics/WeightedDraw.h"

namespace Vantor::Casual::SDK::Mechanics {

void PrizeMachineController::Describe(engine::TypeBuilder<PrizeMachineController>& t) {
  using P = PrizeMachineController;
  t.Base<Vantor::AppSDK::Core::GenericMBSingletone<PrizeMachineController>>();
  t.Field("WindowTemplate", &P::WindowTemplate);
  t.Field("WindowSiblingIndex", &P::WindowSiblingIndex);
  t.Method("ShowPrizeMachine", &P::ShowPrizeMachine);
  t.Method("OnRewardedSuccess", &P::OnRewardedSuccess);
  t.Method("OnRewardedFailure", &P::OnRewardedFailure);
  t.Method("RewardedAdsIsAvailable", &P::RewardedAdsIsAvailable);
  t.Method("SwitchMainToAds", &P::SwitchMainToAds);
  t.Method("ShowTapToContinue", &P::ShowTapToContinue);
  t.Method("UpdateProgressBarValue", &P::UpdateProgressBarValue);
  t.Method("OpenedChests", &P::OpenedChests);
  t.Method("SkinWasRewarded", &P::SkinWasRewarded);
}

void PrizeMachineController::Initialize(const PrizeMachinePreset& preset) {
  // Used only to name the preset in log messages; the asset path is preferred, the plain name is
  // the fallback.
  _presetName = preset.assetPath.empty() ? preset.name : preset.assetPath;
  _rewardedAdsCount = preset.RewardedAdsCount;
  _weightForSkin = preset.WeightForSkin;
  _goldRewards = preset.GoldRewards;
  // Lets the new table report its bad weights once; InitializeChances sets the flag after its
  // first pass.
  _reportedWeights = false;
}

// Builds the window whenever the reference is empty, so a failed build is tried again on the next
// call. Callers must handle nullptr.
PrizeMachineWindowController* PrizeMachineController::Window() {
  if (!_prizeMachineWindowController)
    _prizeMachineWindowController = BuildWindowWith<PrizeMachineWindowController>(WindowTemplate, transform(), WindowSiblingIndex, "PrizeMachineController");
  return _prizeMachineWindowController.Get();
}

bool PrizeMachineController::WindowBuilt() const { return static_cast<bool>(_prizeMachineWindowController); }

int PrizeMachineController::PrizeCount() {
  PrizeMachineWindowController* window = Window();
  return window ? window->GetPrizeCount() : 0;
}

bool PrizeMachineController::HasKey() const {
  const GameManager* gm = GameManager::Instance();
  // Collected keys and keys from ads are counted apart; either kind opens a box.
  return gm && (gm->KeysCount > 0 || gm->AdsKeysCount > 0);
}

bool PrizeMachineController::RewardedAdsIsAvailable() const {
  const GameManager* gm = GameManager::Instance();
  return gm && gm->AdsIsAvailable();
}

void PrizeMachineController::ShowPrizeMachine() {
  for (PrizeMachineReward& reward : _goldRewards) reward.Default();
  // Cleared first, so the last visit's skin is not offered again when the branches below pick
  // none.
  _indexSkinForReward.reset();
  if (_weightForSkin < 1) {
    engine::Log::Warning(fmt::format("PrizeMachineController: {}: WeightForSkin is {}; no skin is offered",
                                     _presetName, _weightForSkin));
  } else if (SkinsController* skins = SkinsController::Instance()) {
    _indexSkinForReward = skins->RequestRandomSkinIndexForChest();
  }
  // The skin takes the place of one coin prize.
  if (_indexSkinForReward && !_goldRewards.empty()) {
    // The upper bound is exclusive: with 5 prizes j runs from 0 to 4. Marking the prize used keeps
    // it out of the layout, so the skin replaces it instead of adding to the table.
    const int j = engine::Random::Current().Range(0, static_cast<int>(_goldRewards.size()));
    _goldRewards[static_cast<size_t>(j)].MarkAsUsed();
  }
  // Called without a skin too: the null icon then hides the offer left from an earlier visit.
  SetupSkinRewardIcon(_indexSkinForReward);
  ShowWindow();
}

void PrizeMachineController::SetupSkinRewardIcon(std::optional<int> skin) {
  PrizeMachineWindowController* window = Window();
  if (!window) return;
  engine::Sprite* icon = nullptr;
  if (skin)
    if (const SkinsController* skins = SkinsController::Instance()) icon = skins->GetIconForSkin(*skin);
  window->SetupSkinRewardIcon(icon);
}

void PrizeMachineController::ShowWindow() {
  PrizeMachineWindowController* window = Window();
  _openedChests = 0;
  _skinWasRewarded = false;
  _rewardedAdsShownCount = 0;
  _activePrizeComponent = nullptr;
  if (!window) {
    // Without a window the visit cannot be played; the level-end flow must go on.
    engine::Log::Error("PrizeMachineController: no PrizeMachineWindowController in the scene; the visit is skipped");
    if (GameManager* gm = GameManager::Instance()) gm->PrizeMachineWasClosed();
    return;
  }
  window->Show();
}

// Handles one press from start to end. The checks come before anything is spent, so a refused
// press changes neither keys nor prizes.
void PrizeMachineController::UseKeyForReward(PrizeComponent* box) {
  PrizeMachineWindowController* window = Window();
  if (!box || !window || !window->IsOpen()) return;
  if (box->Opened()) return;  // already paid this visit
  if (!HasKey() || _openedChests >= PrizeCount()) {
    engine::Log::Warning("PrizeMachineController: a box was pressed with no key left; it stays closed");
    // The press has already switched the button off; this box stays closed, so it gets its button
    // back. The lock over the boxes goes on instead.
    if (engine::Button* button = box->Button.Get()) button->interactable = true;
    window->LockUi(true);
    return;
  }
  // Laid out afresh for each box, since the prize used by the previous one leaves a gap that the
  // remaining ranges must close.
  InitializeChances();
  window->LockUi(true);
  _activePrizeComponent = box;
  // The key goes before the draw, so CheckKeys at the end of GenerateReward sees only the keys
  // that are left.
  DecreaseProgressBar();
  GenerateReward();
}

void PrizeMachineController::InitializeChances() {
  const int last = WeightedDraw::LayOut(_goldRewards, [this](size_t i, const PrizeMachineReward& reward) {
    // Used-up prizes reach this callback as well; the weight test keeps them out of the warning,
    // and the flag limits it to the first layout of a table.
    if (reward.Weight < 1 && !_reportedWeights)
      engine::Log::Warning(fmt::format("PrizeMachineController: {}: GoldRewards[{}] has weight {}; it is never drawn",
                                       _presetName, i, reward.Weight));
  });
  _reportedWeights = true;
  // The skin's range follows the last coin range. With coin weights 5 and 3 and a skin weight of
  // 10, the coins hold 0-4 and 5-7, last is 7 and the skin holds 8-17. With no coins in the draw
  // last is -1 and the skin starts at 0.
  _minimalChanceForSkin = last + 1;
  _maximalChanceForSkin = last + _weightForSkin;
}

void PrizeMachineController::DecreaseProgressBar() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Collected keys are spent first, ad keys only once those are gone.
  if (gm->KeysCount > 0) gm->DecreaseKeys();
  else if (gm->AdsKeysCount > 0) gm->DecreaseAdsKeys();
  UpdateProgressBarValue();
  if (gm->KeysCount == 0 && gm->AdsKeysCount == 0) {
    // More keys only while a closed box is left for them (this box is being opened).
    const bool boxLeft = _openedChests + 1 < PrizeCount();
    if (boxLeft && _rewardedAdsShownCount < _rewardedAdsCount && RewardedAdsIsAvailable()) SwitchMainToAds();
    else ShowTapToContinue();
  }
}

void PrizeMachineController::GenerateReward() {
  // The index stays set after the skin is won, so the flag is what keeps it from being drawn
  // twice.
  const bool skinAvailable = _indexSkinForReward && !_skinWasRewarded;
  std::optional<WeightedDraw::Span> coins = WeightedDraw::DrawableSpan(_goldRewards);
  // Refills only when the skin is out as well. While a skin is still on offer, an empty coin pool
  // makes it the certain prize of this box.
  if (!coins && !skinAvailable) {
    // Every coin prize was used in this visit: they go back into the draw.
    bool any = false;
    for (PrizeMachineReward& r : _goldRewards)
      if (r.AlreadyUsed && r.Weight >= 1) {
        r.Default();
        any = true;
      }
    if (any) {
      // The freed prizes still carry the used markers as their ranges, and DrawableSpan skips
      // those until they are laid out again.
      InitializeChances();
      coins = WeightedDraw::DrawableSpan(_goldRewards);
    }
  }

  engine::Random& random = engine::Random::Current();
  if (skinAvailable) {
    // One draw covers coins and skin. With coins on 0-7 and the skin on 8-17, Range(0, 18) gives
    // the skin 10 chances in 18; a value of 6 falls through to the coin prize holding 5-7.
    const int v = random.Range(coins ? coins->min : 0, _maximalChanceForSkin + 1);
    if (v >= _minimalChanceForSkin) {
      SkinRewarding();
      CheckKeys();
      return;
    }
    if (std::optional<size_t> i = WeightedDraw::At(_goldRewards, v)) GoldRewarding(_goldRewards[*i]);
  } else if (coins) {
    if (std::optional<size_t> i = WeightedDraw::At(_goldRewards, random.Range(coins->min, coins->max + 1)))
      GoldRewarding(_goldRewards[*i]);
  } else {
    engine::Log::Error(fmt::format(
        "PrizeMachineController: {}: GoldRewards holds no prize with a weight of 1 or more; the box is empty",
        _presetName));
    // The empty box still counts as opened, so the visit can reach its end; its key has already
    // been spent.
    ++_openedChests;
  }
  CheckKeys();
}

void PrizeMachineController::SkinRewarding() {
  const int skin = *_indexSkinForReward;
  engine::Sprite* icon = nullptr;
  if (const SkinsController* skins = SkinsController::Instance()) icon = skins->GetIconForSkin(skin);
  if (PrizeComponent* box = _activePrizeComponent.Get()) box->SkinRewarding(icon);
  if (GameManager* gm = GameManager::Instance()) gm->UnlockSkin(skin, true);
  _skinWasRewarded = true;
  ++_openedChests;
}

// Takes the table entry by reference so that the used mark lands in _goldRewards and holds for the
// rest of the visit. The coins are credited even if the box is gone; only the transform passed
// along is then null.
void PrizeMachineController::GoldRewarding(PrizeMachineReward& reward) {
  reward.MarkAsUsed();
  PrizeComponent* box = _activePrizeComponent.Get();
  if (box) box->GoldRewarding(reward.CoinsCount);
  if (GameManager* gm = GameManager::Instance())
    gm->IncreaseCoinsAndSaveDelayed(reward.CoinsCount, box ? box->GetTransform() : nullptr);
  ++_openedChests;
}

// Lifts the lock set by UseKeyForReward if a closed box and a key are both left. Otherwise the
// lock stays on, until OnRewardedSuccess or the next Show removes it.
void PrizeMachineController::CheckKeys() {
  PrizeMachineWindowController* window = Window();
  if (window && _openedChests < PrizeCount() && HasKey()) window->LockUi(false);
}

void PrizeMachineController::OnRewardedSuccess() {
  PrizeMachineWindowController* window = Window();
  if (!window || !window->IsOpen()) return;
  // Counted here and not when the offer appears, so only a watched ad uses up one of the
  // _rewardedAdsCount offers.
  ++_rewardedAdsShownCount;
  window->LockUi(false);
  window->SwitchAdsToMain();
}

void PrizeMachineController::OnRewardedFailure() {
  // Ends the visit through Close, which also tells the game manager; if the window is already
  // closed, nothing happens.
  if (PrizeMachineWindowController* window = Window()) window->Close();
}

void PrizeMachineController::SwitchMainToAds() {
  if (PrizeMachineWindowController* window = Window()) window->SwitchMainToAds();
}

void PrizeMachineController::ShowTapToContinue() {
  if (PrizeMachineWindowController* window = Window()) window->ShowTapToContinue();
}

void PrizeMachineController::UpdateProgressBarValue() {
  if (PrizeMachineWindowController* window = Window()) window->DecreaseProgressBarValue();
}

}  // namespace Vantor::Casual::SDK::Mechanics
