/*
 * Runs the skins window: fills its cells from the catalogue, switches footers as pages change,
 * sells random skins and unlocks colours. A random unlock goes from UnlockRandomSkin, which pays
 * and stores the bought skin in _selectingSkin, to the StartRandomSelector routine, then through
 * the cell's UnlockSkin back to SelectionShown, which clears it. While _selectingSkin is set, the
 * unlock and exit buttons stay off and the bought cell still looks locked, so code that sets or
 * clears it must refresh both. Methods taking a panel read a negative value as the page on screen,
 * and mostly skip scene references that are not set.
 */
#include "skins/CustomizeWindowController.h"

#include <fmt/format.h>

#include "ads/VantorAdsManager.h"
#include "core/GameManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "feedback/AudioManager.h"
#include "gui/GuiController.h"
#include "services/LocalizationController.h"
#include "skins/SkinsController.h"
#include "utilities/ListShuffler.h"

namespace Vantor::Casual::SDK {

namespace {
void PlayWindowTap() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(AudioClipsEnum::Tap);
}
void SetActiveIf(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* o = go.Get()) o->SetActive(active);
}
}  // namespace

void CustomizeWindowController::Describe(engine::TypeBuilder<CustomizeWindowController>& t) {
  // The strings are the names the engine knows the members by, so renaming one means changing
  // whatever refers to it by name. _selectingSkin and _selector are left out: they have meaning
  // only while a selection runs.
  t.Base<engine::Behaviour>();
  using C = CustomizeWindowController;
  t.Field("SkinButtons", &C::SkinButtons);
  t.Field("UnlockRandomButton", &C::UnlockRandomButton);
  t.Field("SkinCostText", &C::SkinCostText);
  t.Field("AdsRewardText", &C::AdsRewardText);
  t.Field("Pages", &C::Pages);
  t.Field("NotEnoughCoins", &C::NotEnoughCoins);
  t.Field("ButtonsGroup", &C::ButtonsGroup);
  t.Field("PrizeMachineGroup", &C::PrizeMachineGroup);
  t.Field("SurpriseChestGroup", &C::SurpriseChestGroup);
  t.Field("AccumulationGroup", &C::AccumulationGroup);
  t.Field("PreviewObj", &C::PreviewObj);
  t.Field("ExitButton", &C::ExitButton);
  t.Field("NewColorButtonAnimator", &C::NewColorButtonAnimator);
  t.Field("FirstColor", &C::FirstColor);
  t.Field("SecondColor", &C::SecondColor);
  t.Field("ThirdColor", &C::ThirdColor);
  t.Field("FirstColorLock", &C::FirstColorLock);
  t.Field("SecondColorLock", &C::SecondColorLock);
  t.Field("ThirdColorLock", &C::ThirdColorLock);
  t.Field("CurrentSelectedSkin", &C::CurrentSelectedSkin);
  t.Field("PreviewImage", &C::PreviewImage);
  t.Field("PreviewTexture", &C::PreviewTexture);
  t.Field("FreeCoinsButton", &C::FreeCoinsButton);
  t.Field("NoVideoHint", &C::NoVideoHint);
  t.Method("Close", &C::Close);
  t.Method("GetFreeCoins", &C::GetFreeCoins);
  t.Method("InitializeSkinsPages", &C::InitializeSkinsPages);
  t.Method("ShowHideDetails", &C::ShowHideDetails);
  t.Method("UpdateAllButtons", &C::UpdateAllButtons);
  t.Method("OpenStartPage", &C::OpenStartPage);
  t.Method("UpdateUnlockButtonState", &C::UpdateUnlockButtonState);
  t.Method("UnlockRandomSkin", &C::UnlockRandomSkin);
  t.Method("SelectColor", &C::SelectColor);
  t.Method("UnlockNextColor", &C::UnlockNextColor);
  t.Method("OnUnlockNextColorSuccess", &C::OnUnlockNextColorSuccess);
  t.Method("IsEliteSkinsPage", &C::IsEliteSkinsPage);
  t.Method("IsSelecting", &C::IsSelecting);
  t.Method("CurrentPage", &C::CurrentPage);
}

// Without a skins controller in the scene nothing is attached, and the cells keep the values set
// in the editor.
void CustomizeWindowController::Awake() {
  if (SkinsController* skins = SkinsController::Instance()) skins->AttachWindow(*this);
}

// Fetches the colour texture again at each call instead of keeping it, because the target behind
// PreviewTexture can be replaced between two openings of the window.
void CustomizeWindowController::ShowPreviewTexture() {
  engine::RawImage* image = PreviewImage.Get();
  const engine::RenderTexture* texture = PreviewTexture.Get();
  if (image && texture) image->texture = texture->ColorTexture();
}

void CustomizeWindowController::Close() {
  GameManager* gm = GameManager::Instance();
  if (GuiController* gui = gm ? gm->Gui.Get() : nullptr) gui->ShowHideSkins(false);
}

void CustomizeWindowController::GetFreeCoins() {
  GameManager* gm = GameManager::Instance();
  if (GuiController* gui = gm ? gm->Gui.Get() : nullptr) gui->GetFreeCoins(FreeCoinsButton.Get());
}

int CustomizeWindowController::CurrentPage() const {
  const engine::ScrollSnap* pager = Pages.Get();
  return pager ? pager->CurrentPage() : 0;
}

// Matches catalogue records to cells by index. A null preset is logged and leaves the cells as
// they are; a record with no matching cell is passed over silently.
void CustomizeWindowController::InitializeFromPreset(const SkinsConfigurationPreset* preset) {
  if (!preset) {
    engine::Log::Error(fmt::format("CustomizeWindowController on {}: no skin catalogue to set the cells up from",
                                   transform().HierarchyPath()));
    return;
  }
  for (const Skin& skin : preset->Skins)
    for (const engine::Ref<SkinButton>& ref : SkinButtons)
      if (SkinButton* button = ref.Get(); button && button->SkinIndex == skin.Index) {
        button->Setup(skin);
        // The first cell with the index takes the record; a second cell with the same SkinIndex
        // would not be set up.
        break;
      }
}

void CustomizeWindowController::InitializeSkinsPages() {
  for (const engine::Ref<SkinButton>& ref : SkinButtons)
    if (SkinButton* button = ref.Get()) button->InitializeSkin(this);
  if (engine::Text* text = AdsRewardText.Get())
    if (GameManager* gm = GameManager::Instance())
      LocalizationController::SetText(text, "coins_from_ads", {std::to_string(gm->ActiveConfig().CoinsFromAds)}, "+{0}");
}

// Both directions run through here. On hiding, a running selection is brought to its end at once
// by calling what the last blink would have led to.
void CustomizeWindowController::ShowHideDetails(bool show) {
  SetActiveIf(PreviewObj, show);
  if (show) ShowPreviewTexture();  // the renderer may have made the target anew
  if (engine::ScrollSnap* pager = Pages.Get()) pager->gameObject().SetActive(show);
  // The cells' animators stop with the window, so the triple blink would never end.
  if (!show && _selectingSkin) {
    // Stopped before the skin is shown, so no later step can blink a cell after the selection has
    // ended.
    StopRoutine(_selector);
    // Copied out first: UnlockSkin and SelectionShown reset _selectingSkin, and the number is
    // still needed after that.
    const int skin = *_selectingSkin;
    for (const engine::Ref<SkinButton>& ref : SkinButtons)
      if (SkinButton* button = ref.Get(); button && button->SkinIndex == skin) {
        button->UnlockSkin();
        return;
      }
    // No cell for it (the selection always picks a cell; kept for safety).
    SelectionShown(skin);
    if (SkinsController* skins = SkinsController::Instance()) skins->ChangeSkin(skin, true);
  }
}

// Needed when the worn skin changes: a cell's UpdateSelection touches that cell alone, so the one
// worn before keeps its worn background until it is refreshed too.
void CustomizeWindowController::UpdateAllButtons() {
  for (const engine::Ref<SkinButton>& ref : SkinButtons)
    if (SkinButton* button = ref.Get()) button->UpdateSelection();
}

// With locked skins 23 and 31 the window opens on page PageOf(23) = 1. With none locked, or no
// game manager, the selected skin decides: 10 gives page 0.
void CustomizeWindowController::OpenStartPage() {
  GameManager* gm = GameManager::Instance();
  const std::vector<int> locked = gm ? gm->GetLockedCommonSkins() : std::vector<int>{};
  const int page = SkinButton::PageOf(locked.empty() ? CurrentSelectedSkin : locked.front());
  if (engine::ScrollSnap* pager = Pages.Get()) pager->GoToScreen(page);
}

// The price depends on the page, since elite pages have their own cost, so this has to run again
// after a page change and after a purchase.
void CustomizeWindowController::UpdateUnlockButtonState(int panel) {
  if (GameManager* gm = GameManager::Instance())
    if (engine::Text* text = SkinCostText.Get())
      LocalizationController::SetText(text, "skin_cost", {std::to_string(gm->GetCurrentSkinCost(IsEliteSkinsPage(panel)))},
                                      "{0}");
  // The footers are switched by comparing one category with four different values, so at most one
  // group is left on.
  const SkinUniqueness c = GetPageUniqueness(panel);
  SetActiveIf(ButtonsGroup, c == SkinUniqueness::Common);
  SetActiveIf(PrizeMachineGroup, c == SkinUniqueness::PrizeMachine);
  SetActiveIf(SurpriseChestGroup, c == SkinUniqueness::SurpriseChest);
  SetActiveIf(AccumulationGroup, c == SkinUniqueness::Accumulation);
  // The pager reports every page change; while the selector runs the buttons stay off,
  // or a second purchase or a closed window could cut the selection short.
  if (!_selectingSkin) EnableButtons(true);
}

void CustomizeWindowController::EnableButtons(bool enable) {
  if (engine::Button* b = UnlockRandomButton.Get()) b->interactable = enable;
  if (engine::Button* b = ExitButton.Get()) b->interactable = enable;
}

// Returns positions in SkinButtons, not skin indices: if the cell at position 13 holds skin 23,
// the result contains 13. Without a game manager no skin counts as owned, so the page's Common
// cells are all returned.
std::vector<int> CustomizeWindowController::GetLockedSkinsOnPage(int panel) const {
  const int page = ResolvePage(panel);
  GameManager* gm = GameManager::Instance();
  std::vector<int> out;
  for (size_t i = 0; i < SkinButtons.size(); ++i) {
    const SkinButton* b = SkinButtons[i].Get();
    if (b && b->GetPageNumber() == page && b->Uniqueness == SkinUniqueness::Common &&
        !(gm && gm->IsSkinUnlocked(b->SkinIndex)))
      out.push_back(static_cast<int>(i));
  }
  return out;
}

// One elite cell makes the whole page elite for pricing. SkinButton.Setup clears the flag, so a
// page whose cells were all filled from the catalogue is not elite.
bool CustomizeWindowController::IsEliteSkinsPage(int panel) const {
  const int page = ResolvePage(panel);
  for (const engine::Ref<SkinButton>& ref : SkinButtons)
    if (const SkinButton* b = ref.Get(); b && b->GetPageNumber() == page && b->EliteSkin) return true;
  return false;
}

// The first cell found on the page speaks for all of it, which holds as long as a page does not
// mix categories. A page without cells counts as Common.
SkinUniqueness CustomizeWindowController::GetPageUniqueness(int panel) const {
  const int page = ResolvePage(panel);
  for (const engine::Ref<SkinButton>& ref : SkinButtons)
    if (const SkinButton* b = ref.Get(); b && b->GetPageNumber() == page) return b->Uniqueness;
  return SkinUniqueness::Common;
}

// The order matters: check, pick, pay, mark the selection, then animate. An early return before
// the purchase leaves coins, buttons and cells as they were.
void CustomizeWindowController::UnlockRandomSkin() {
  PlayWindowTap();
  if (_selectingSkin) return;  // one selection at a time
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    engine::Log::Error("CustomizeWindowController: no game manager; nothing is bought");
    return;
  }
  std::vector<int> candidates = GetLockedSkinsOnPage(-1);
  if (candidates.empty()) return;
  const bool elite = IsEliteSkinsPage(-1);
  // Coins equal to the price are enough. Falling short plays the notice from its start, so
  // repeated taps show it again.
  if (gm->CoinsCount < gm->GetCurrentSkinCost(elite)) {
    if (engine::Animator* notice = NotEnoughCoins.Get()) notice->Play(NOT_ENOUGH_STATE, 0, 0.f);
    return;
  }
  // The pick comes first: paying and owning it are one write, before anything is shown.
  std::vector<int> sequence;
  // Three candidates give two shuffled passes of three plus the pick, seven steps, so the last
  // blink starts about 0.6 seconds after the first. A single candidate skips the passes and gets
  // the final blink straight away.
  if (candidates.size() >= 2)
    for (int pass = 0; pass < MAX_RANDOM_ANIMATION_ITERATION; ++pass) {
      Vantor::Casual::SDK::ListShuffler::Shuffle(candidates);
      sequence.insert(sequence.end(), candidates.begin(), candidates.end());
    }
  // Must stay below the size, as r indexes candidates: with three of them it is 0, 1 or 2. The
  // earlier shuffles only reorder the list and do not favour any cell.
  const int r = engine::Random::Current().Range(0, static_cast<int>(candidates.size()));
  const int last = candidates[static_cast<size_t>(r)];
  sequence.push_back(last);
  // Turns the position into a skin index. The cell exists, because GetLockedSkinsOnPage leaves out
  // references that resolve to nothing.
  const int skin = SkinButtons[static_cast<size_t>(last)]->SkinIndex;
  // A refused purchase ends here, before the selection is marked, so the buttons stay usable and
  // no blink promises a skin.
  if (!gm->BuySkinAndUnlock(elite, skin)) return;
  // Set before the cell is refreshed below: UpdateSelection asks SelectingSkin whether to hide
  // that the skin is owned.
  _selectingSkin = skin;
  EnableButtons(false);
  // The bought cell keeps its locked look until the selector lands on it.
  if (SkinButton* cell = SkinButtons[static_cast<size_t>(last)].Get()) cell->UpdateSelection();
  // The handle is kept so that ShowHideDetails can stop the selector when the window closes.
  _selector = StartRoutine(StartRandomSelector(std::move(sequence)));
}

// Takes the sequence by value because the routine outlives the call that starts it; a reference to
// the caller's local vector would dangle after the first wait. It does not clear _selectingSkin
// itself: that happens in SelectionShown.
engine::Routine CustomizeWindowController::StartRandomSelector(std::vector<int> sequence) {
  for (size_t i = 0; i < sequence.size(); ++i) {
    const int position = sequence[i];
    // A bad position is logged and still uses up its step, so the rhythm of the others is kept.
    if (position < 0 || static_cast<size_t>(position) >= SkinButtons.size()) {
      engine::Log::Error(fmt::format("CustomizeWindowController: selector position {} is not a cell", position));
    } else if (SkinButton* cell = SkinButtons[static_cast<size_t>(position)].Get()) {
      if (i + 1 == sequence.size())
        cell->TrippleBlink();
      else
        cell->Blink();
    }
    co_await engine::WaitForSeconds(SELECTOR_STEP_SECONDS);
  }
}

// The reset comes first, since UpdateUnlockButtonState turns the buttons on only when no selection
// is running. Another skin's index leaves the selection alone and just refreshes price and footer.
void CustomizeWindowController::SelectionShown(int skinIndex) {
  if (_selectingSkin && *_selectingSkin == skinIndex) _selectingSkin.reset();
  UpdateUnlockButtonState(-1);
}

// A tap on a colour that is still locked makes the sound and changes nothing.
void CustomizeWindowController::SelectColor(int index) {
  PlayWindowTap();
  GameManager* gm = GameManager::Instance();
  if (gm && gm->IsColorUnlocked(CurrentSelectedSkin, index))
    if (SkinsController* skins = SkinsController::Instance()) skins->ChangeColor(gm->CurrentSkin, index, true);
}

void CustomizeWindowController::UnlockNextColor() {
  PlayWindowTap();
  // The reward callback may run long after this call, when the window could be gone, so it holds a
  // Ref and tests it instead of capturing the bare pointer.
  engine::Ref<CustomizeWindowController> self(this);
  Vantor::AppSDK::Services::Ads::VantorAdsManager::ShowRewarded(
      [self] {
        if (CustomizeWindowController* w = self.Get()) w->OnUnlockNextColorSuccess();
      },
      Vantor::AppSDK::Services::Ads::AdsPlacement::color);
}

// The lock objects tell which colour comes next: the lowest colour whose lock is showing is
// unlocked, one per call. With the first lock hidden and the second showing, colour 2 is unlocked.
void CustomizeWindowController::OnUnlockNextColorSuccess() {
  GameManager* gm = GameManager::Instance();
  const engine::Ref<engine::GameObject>* locks[] = {&FirstColorLock, &SecondColorLock, &ThirdColorLock};
  for (int colour = 1; colour <= 3; ++colour) {
    engine::GameObject* lock = locks[colour - 1]->Get();
    if (!lock || !lock->activeInHierarchy()) continue;
    lock->SetActive(false);
    if (gm) gm->UnlockColor(gm->CurrentSkin, colour);
    // Colour 3 is the last one, so there is nothing more for the button to offer.
    if (colour == 3) PlayColorButton(HIDE_COLOR_STATE, HIDE_COLOR_STATE, IDLE_HIDED_COLOR_STATE);
    return;
  }
}

// Skips the play when the animator is already in either given state, so selecting one skin after
// another does not restart the animation. Asking for the show state while the button idles visible
// does nothing.
void CustomizeWindowController::PlayColorButton(const char* state, const char* already1, const char* already2) {
  engine::Animator* anim = NewColorButtonAnimator.Get();
  if (!anim) return;
  const std::string& now = anim->CurrentStateName();
  if (now != already1 && now != already2) anim->Play(state);
}

// Updates the window's view of a skin: swatches, locks, colour button and page. It does not change
// which skin is worn.
void CustomizeWindowController::SelectSkin(int skinIndex, engine::Sprite* firstColor, engine::Sprite* secondColor,
                                           engine::Sprite* thirdColor, bool firstColorUnlocked,
                                           bool secondColorUnlocked, bool thirdColorUnlocked) {
  CurrentSelectedSkin = skinIndex;
  if (engine::UiImage* i = FirstColor.Get()) i->sprite = firstColor;
  if (engine::UiImage* i = SecondColor.Get()) i->sprite = secondColor;
  if (engine::UiImage* i = ThirdColor.Get()) i->sprite = thirdColor;
  SetActiveIf(FirstColorLock, !firstColorUnlocked);
  SetActiveIf(SecondColorLock, !secondColorUnlocked);
  SetActiveIf(ThirdColorLock, !thirdColorUnlocked);
  // One locked colour is enough to offer the button; it is hidden when all three are owned.
  if (!firstColorUnlocked || !secondColorUnlocked || !thirdColorUnlocked)
    PlayColorButton(SHOW_COLOR_STATE, SHOW_COLOR_STATE, IDLE_COLOR_STATE);
  else
    PlayColorButton(HIDE_COLOR_STATE, HIDE_COLOR_STATE, IDLE_HIDED_COLOR_STATE);
  const int page = SkinButton::PageOf(CurrentSelectedSkin);
  // Skin 23 belongs on page 1; if the pager is already there it is not told to move again.
  if (engine::ScrollSnap* pager = Pages.Get(); pager && pager->CurrentPage() != page) pager->GoToScreen(page);
}

}  // namespace Vantor::Casual::SDK
