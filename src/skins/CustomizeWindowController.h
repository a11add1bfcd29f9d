#pragma once
// The skins window: pages of skin cells (one tens group of indices and one category a
// page, swiped by the pager), a footer per category, the preview of the selected skin,
// and the random unlock, which buys a random locked Common skin of the page on screen
// and shows the pick with a blinking selector over the page's candidates.
//
// The random unlock pays and owns the skin in one write of the store before the
// selector starts; the selector only shows the pick (its last cell's triple blink ends
// in SkinButton.UnlockSkin, which wears it). A window closed mid-selection shows the
// result at once, so the player is never left with a skin paid for and not shown.
#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/loop/Routine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "skins/SkinButton.h"
#include "skins/SkinsConfigurationPreset.h"

namespace Vantor::Casual::SDK {

class CustomizeWindowController : public engine::Behaviour {
 public:
  /// Shuffled passes over the candidates the selector shows before the final pick.
  static constexpr int MAX_RANDOM_ANIMATION_ITERATION = 2;
  /// Seconds between two steps of the selector.
  static constexpr float SELECTOR_STEP_SECONDS = 0.1f;
  static constexpr const char* NOT_ENOUGH_STATE = "NotEnoughShow";
  static constexpr const char* SHOW_COLOR_STATE = "ShowNewColor";
  static constexpr const char* HIDE_COLOR_STATE = "HideNewColor";
  static constexpr const char* IDLE_COLOR_STATE = "IdleNewColor";
  static constexpr const char* IDLE_HIDED_COLOR_STATE = "IdleNewColorHided";

  static void Describe(engine::TypeBuilder<CustomizeWindowController>& t);

  /// Hands itself to the scene's skins controller, which sets the cells up from the
  /// catalogue: the window is built when first shown, long after the scene started.
  void Awake() override;

  /// The exit button: closes the window through the GUI.
  void Close();
  /// The free-coins button: the GUI's rewarded free coins, flying from the button.
  void GetFreeCoins();

  /// Sets up each cell whose index is in the catalogue (the others keep their state).
  void InitializeFromPreset(const SkinsConfigurationPreset* preset);
  /// Once, from the GUI's initialisation: every cell joins the window; the free-coins text.
  void InitializeSkinsPages();
  /// Preview and pager shown or hidden with the window. Hiding it finishes a selection
  /// still running (the skin is worn and the buttons come back). The preview's render
  /// target is asked for here, so a run that never opens the window never makes it.
  void ShowHideDetails(bool show);
  void UpdateAllButtons();
  /// The page of the first locked Common skin, else of the selected skin.
  void OpenStartPage();
  /// Price and footer for a page (-1: the pager's page); the unlock and exit buttons
  /// come back, except while a selection runs.
  void UpdateUnlockButtonState(int panel);
  /// The unlock button's event: see the header comment.
  void UnlockRandomSkin();
  void SelectColor(int index);
  void UnlockNextColor();
  void OnUnlockNextColorSuccess();
  void SelectSkin(int skinIndex) { CurrentSelectedSkin = skinIndex; }
  void SelectSkin(int skinIndex, engine::Sprite* firstColor, engine::Sprite* secondColor, engine::Sprite* thirdColor,
                  bool firstColorUnlocked, bool secondColorUnlocked, bool thirdColorUnlocked);

  /// Positions in SkinButtons of the page's locked Common cells, in list order.
  std::vector<int> GetLockedSkinsOnPage(int panel) const;
  bool IsEliteSkinsPage(int panel) const;
  SkinUniqueness GetPageUniqueness(int panel) const;
  /// The selector over positions of SkinButtons: a blink each, the last a triple one.
  engine::Routine StartRandomSelector(std::vector<int> sequence);

  /// True from the purchase of a random unlock until its skin is shown.
  bool IsSelecting() const { return _selectingSkin.has_value(); }
  /// The skin the running selection bought (its cell shows locked until then).
  std::optional<int> SelectingSkin() const { return _selectingSkin; }
  /// From SkinButton.UnlockSkin: the selection's skin is shown; the buttons come back.
  void SelectionShown(int skinIndex);
  /// The page the pager shows (0 without a pager).
  int CurrentPage() const;

  // Editor-set.
  std::vector<engine::Ref<SkinButton>> SkinButtons;
  engine::Ref<engine::Button> UnlockRandomButton;
  engine::Ref<engine::Text> SkinCostText;
  engine::Ref<engine::Text> AdsRewardText;
  engine::Ref<engine::ScrollSnap> Pages;
  engine::Ref<engine::Animator> NotEnoughCoins;
  engine::Ref<engine::GameObject> ButtonsGroup;
  engine::Ref<engine::GameObject> PrizeMachineGroup;
  engine::Ref<engine::GameObject> SurpriseChestGroup;
  engine::Ref<engine::GameObject> AccumulationGroup;
  engine::Ref<engine::GameObject> PreviewObj;
  engine::Ref<engine::Button> ExitButton;
  engine::Ref<engine::Animator> NewColorButtonAnimator;
  engine::Ref<engine::UiImage> FirstColor;
  engine::Ref<engine::UiImage> SecondColor;
  engine::Ref<engine::UiImage> ThirdColor;
  engine::Ref<engine::GameObject> FirstColorLock;
  engine::Ref<engine::GameObject> SecondColorLock;
  engine::Ref<engine::GameObject> ThirdColorLock;
  int CurrentSelectedSkin = 10;  // = 10
  // Editor-set additions: where the preview picture is shown, and what it is.
  engine::Ref<engine::RawImage> PreviewImage;
  engine::Ref<engine::RenderTexture> PreviewTexture;
  engine::Ref<engine::Transform> FreeCoinsButton;
  /// The "no video" hint of the free-coins button, played by the GUI.
  engine::Ref<engine::Animator> NoVideoHint;

 private:
  int ResolvePage(int panel) const { return panel < 0 ? CurrentPage() : panel; }
  void EnableButtons(bool enable);
  void ShowPreviewTexture();
  void PlayColorButton(const char* state, const char* already1, const char* already2);
  // The skin bought by the running selection, until it is shown.
  std::optional<int> _selectingSkin;
  engine::RoutineHandle _selector;
};

}  // namespace Vantor::Casual::SDK
