/*
 * Drives one cell of the skins window: works out whether its skin is locked, owned or worn, and
 * reacts to presses and to the random selector. UpdateSelection derives the look afresh from the
 * game manager and the window's running selection, so a cell keeps no copy of that state. Blink
 * and TrippleBlink are played by the window's selector, and UnlockSkin then reports back to the
 * window and wears the skin. Setup and InitializeSkin prepare the cell, and the latter draws it
 * for the first time.
 */
#include "skins/SkinButton.h"

#include <fmt/format.h>

#include "core/GameManager.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "feedback/AudioManager.h"
#include "feedback/VibrationController.h"
#include "gui/ParticleController.h"
#include "skins/CustomizeWindowController.h"
#include "skins/SkinsController.h"

namespace Vantor::Casual::SDK {

namespace {
void SetCellPart(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* o = go.Get()) o->SetActive(active);
}
void PlayCellSound(AudioClipsEnum id) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(id);
}
// Replaces the sprite even with a null one; an object without an image component is left as it is.
void PutIcon(const engine::Ref<engine::GameObject>& go, engine::Sprite* sprite) {
  if (engine::GameObject* o = go.Get())
    if (engine::UiImage* image = o->GetComponent<engine::UiImage>()) image->sprite = sprite;
}
}  // namespace

void SkinButton::Describe(engine::TypeBuilder<SkinButton>& t) {
  t.Base<engine::Behaviour>();
  // Called here as well as in Skin::Describe, so neither type relies on the other having been
  // described first.
  RegisterSkinUniqueness();
  t.Field("SkinIndex", &SkinButton::SkinIndex);
  t.Field("EliteSkin", &SkinButton::EliteSkin);
  t.Field("SelectedBG", &SkinButton::SelectedBG);
  t.Field("NotSelectedBG", &SkinButton::NotSelectedBG);
  t.Field("LockedBG", &SkinButton::LockedBG);
  t.Field("LockedIcon", &SkinButton::LockedIcon);
  t.Field("UnlockedIcon", &SkinButton::UnlockedIcon);
  t.Field("SelectorAnimator", &SkinButton::SelectorAnimator);
  t.Field("Uniqueness", &SkinButton::Uniqueness);
  t.Field("CustomizeController", &SkinButton::CustomizeController);
  t.Method("UpdateSelection", &SkinButton::UpdateSelection);
  t.Method("OnSkinButtonPressed", &SkinButton::OnSkinButtonPressed);
  t.Method("Blink", &SkinButton::Blink);
  t.Method("TrippleBlink", &SkinButton::TrippleBlink);
  t.Method("UnlockSkin", &SkinButton::UnlockSkin);
  t.Method("GetPageNumber", &SkinButton::GetPageNumber);
  t.Method("IsSkinUnlocked", &SkinButton::IsSkinUnlocked);
}

// Indices 10 to 19 give page 0, 20 to 29 page 1, and 35 page 2. The test for below 20 matters for
// indices under 10, where 9 / 10 - 1 would give -1.
int SkinButton::PageOf(int skinIndex) { return skinIndex < 20 ? 0 : skinIndex / 10 - 1; }

int SkinButton::GetPageNumber() const { return PageOf(SkinIndex); }

// Without a game manager the skin counts as locked.
bool SkinButton::IsSkinUnlocked() const {
  GameManager* gm = GameManager::Instance();
  return gm && gm->IsSkinUnlocked(SkinIndex);
}

// A window set in the editor is kept. The reference has to be in place before the refresh, which
// asks the window about a running selection.
void SkinButton::InitializeSkin(CustomizeWindowController* controller) {
  if (!CustomizeController) CustomizeController = controller;
  UpdateSelection();
}

// SkinIndex is not written, as it is the key the window matched the record by. The look is not
// refreshed either; that is left to UpdateSelection.
void SkinButton::Setup(const Skin& skin) {
  EliteSkin = false;
  Uniqueness = skin.Uniqueness;
  PutIcon(LockedIcon, skin.IconLocked.Get());
  PutIcon(UnlockedIcon, skin.IconUnlocked.Get());
}

void SkinButton::UpdateSelection() {
  GameManager* gm = GameManager::Instance();
  // A skin the running selection bought looks locked until the selector lands on it.
  const CustomizeWindowController* window = CustomizeController.Get();
  // With no selection running the optional is empty and equals no index, so this is false.
  const bool revealing = window && window->SelectingSkin() == SkinIndex;
  const bool unlocked = IsSkinUnlocked() && !revealing;
  // A locked cell cannot be pressed; its skin has to be won or bought first.
  if (engine::Button* button = gameObject().GetComponent<engine::Button>()) button->interactable = unlocked;
  SetCellPart(LockedIcon, !unlocked);
  SetCellPart(LockedBG, !unlocked);
  SetCellPart(UnlockedIcon, unlocked);
  // Worn requires unlocked, so of the three backgrounds one is shown: locked, worn, or owned but
  // not worn.
  const bool worn = unlocked && gm && gm->CurrentSkin == SkinIndex;
  SetCellPart(SelectedBG, worn);
  SetCellPart(NotSelectedBG, unlocked && !worn);
}

void SkinButton::OnSkinButtonPressed() {
  PlayCellSound(AudioClipsEnum::Tap);
  const engine::GameObject* selected = SelectedBG.Get();
  // The worn background doubles as the sign that the skin is already on, so pressing that cell
  // again does not change the skin a second time.
  if (!IsSkinUnlocked() || (selected && selected->activeSelf())) return;
  if (SkinsController* skins = SkinsController::Instance()) skins->ChangeSkin(SkinIndex, true);
  // Comes after the change so that the cell compares itself with the skin worn now. The cell worn
  // before is not touched here.
  UpdateSelection();
}

// Starting at time 0 lets the flash begin again if the selector lands on the same cell twice in a
// row.
void SkinButton::Blink() {
  if (engine::Animator* anim = SelectorAnimator.Get()) anim->Play(BLINK_STATE, 0, 0.f);
  PlayCellSound(AudioClipsEnum::SkinSelect);
  if (VibrationController* haptics = VibrationController::Instance()) haptics->VibrateSkinSelector();
}

// Unlocks nothing by itself: until the animation reaches its end, the window still counts the
// selection as running.
void SkinButton::TrippleBlink() {
  if (engine::Animator* anim = SelectorAnimator.Get()) anim->Play(TRIPPLE_BLINK_STATE, 0, 0.f);
  PlayCellSound(AudioClipsEnum::SkinSelectFinish);
  if (VibrationController* haptics = VibrationController::Instance()) haptics->VibrateCollect();
}

// Reached from the end of the final flash, or directly from the window when it closes during a
// selection. Without a game manager nothing changes but the log.
void SkinButton::UnlockSkin() {
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    engine::Log::Error(fmt::format("SkinButton {}: no game manager; skin {} is not unlocked",
                                   transform().HierarchyPath(), SkinIndex));
    return;
  }
  CustomizeWindowController* window = CustomizeController.Get();
  if (window && window->SelectingSkin() == SkinIndex) {
    // Bought and owned by the selection already: this is only the moment it is shown.
    if (ParticleController* particles = ParticleController::Instance()) particles->PlaySkinUnlocked();
    window->SelectionShown(SkinIndex);
  } else {
    // The skin was not bought by the selector, so ownership is recorded here, and the window then
    // refreshes its price and footer.
    gm->UnlockSkin(SkinIndex, false);
    if (window) window->UpdateUnlockButtonState(-1);
  }
  // Last on both paths: by now the skin is owned and no longer held back by the selection, so a
  // refresh of this cell shows it unlocked.
  if (SkinsController* skins = SkinsController::Instance()) skins->ChangeSkin(SkinIndex, true);
}

}  // namespace Vantor::Casual::SDK
