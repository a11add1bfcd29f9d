#pragma once
// One cell of the skins window: a skin's icon (locked or unlocked), its background for
// worn / owned / locked, and the selector animator the random unlock blinks on. The
// catalogue configures it (Setup) and the window owns it (InitializeSkin).
#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "skins/Skin.h"
#include "skins/SkinUniqueness.h"

namespace Vantor::Casual::SDK {

class CustomizeWindowController;

class SkinButton : public engine::Behaviour {
 public:
  static constexpr const char* BLINK_STATE = "SkinSelectorBlink";
  static constexpr const char* TRIPPLE_BLINK_STATE = "SkinSelectorTrippleBlink";

  static void Describe(engine::TypeBuilder<SkinButton>& t);

  /// Takes the window (when none is set) and shows the cell's state.
  void InitializeSkin(CustomizeWindowController* controller);
  /// From the catalogue: category and icons; the cell is not elite.
  void Setup(const Skin& skin);
  /// Backgrounds, icons and the button's interactable flag for owned / worn / locked.
  void UpdateSelection();
  /// The cell's UI event: wears an owned skin that is not worn yet.
  void OnSkinButtonPressed();
  /// One flash of the random selection, with its sound and haptic.
  void Blink();
  /// The final flash; its animation ends in UnlockSkin (SkinRandomSelectorAnimHandler).
  void TrippleBlink();
  /// Shows the skin as won: owned (when the selection has not bought it already), the
  /// window's buttons back, the skin worn and previewed.
  void UnlockSkin();

  /// PageOf(SkinIndex).
  int GetPageNumber() const;
  bool IsSkinUnlocked() const;
  bool IsEliteSkin() const { return EliteSkin; }
  bool IsUniqueSkin() const { return Uniqueness != SkinUniqueness::Common; }
  int GetIndex() const { return SkinIndex; }
  SkinUniqueness GetUniqueness() const { return Uniqueness; }

  /// The page of a catalogue index (indices below 10 belong on the first page).
  static int PageOf(int skinIndex);

  // Editor-set.
  int SkinIndex = 0;
  bool EliteSkin = false;
  engine::Ref<engine::GameObject> SelectedBG;
  engine::Ref<engine::GameObject> NotSelectedBG;
  engine::Ref<engine::GameObject> LockedBG;
  engine::Ref<engine::GameObject> LockedIcon;    // carries an Image
  engine::Ref<engine::GameObject> UnlockedIcon;  // carries an Image
  engine::Ref<engine::Animator> SelectorAnimator;
  SkinUniqueness Uniqueness = SkinUniqueness::Common;
  engine::Ref<CustomizeWindowController> CustomizeController;
};

}  // namespace Vantor::Casual::SDK
