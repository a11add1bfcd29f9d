/*
 * Keeps the look of one box in step with its state. A press goes out to the prize machine
 * controller, which answers by calling SkinRewarding or GoldRewarding on the same box.
 * SetupAsDefault has to run before each visit, since it clears the opened flag and hides the prize
 * parts. An unset reference skips only its own effect.
 */
#include "skins/mechanics/PrizeComponent.h"

#include <string>

#include "feedback/AudioManager.h"
#include "skins/mechanics/PrizeMachineController.h"

namespace Vantor::Casual::SDK::Mechanics {

namespace {
void SetBoxPartActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* o = go.Get()) o->SetActive(active);
}
}  // namespace

void PrizeComponent::Describe(engine::TypeBuilder<PrizeComponent>& t) {
  using P = PrizeComponent;
  t.Base<engine::Behaviour>();
  t.Field("SkinIcon", &P::SkinIcon);
  t.Field("SkinIconObject", &P::SkinIconObject);
  t.Field("Coins", &P::Coins);
  t.Field("CoinsCountText", &P::CoinsCountText);
  t.Field("Button", &P::Button);
  t.Field("Animator", &P::Animator);
  t.Method("ClickToPrize_GUIAction", &P::ClickToPrize_GUIAction);
  t.Method("GoldRewarding", &P::GoldRewarding);
  t.Method("SetupAsDefault", &P::SetupAsDefault);
}

void PrizeComponent::ClickToPrize_GUIAction() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(AudioClipsEnum::Tap);
  // Switched off before the controller is called, because the controller may switch it on again
  // when it refuses the press.
  if (engine::Button* button = Button.Get()) button->interactable = false;
  if (PrizeMachineController* controller = PrizeMachineController::Instance()) controller->UseKeyForReward(this);
}

void PrizeComponent::SkinRewarding(engine::Sprite* icon) {
  // Set even if the icon or animator is unset; the controller reads it to refuse a second payment
  // for this box.
  _opened = true;
  if (engine::UiImage* image = SkinIcon.Get()) image->sprite = icon;
  SetBoxPartActive(SkinIconObject, true);
  if (engine::Animator* animator = Animator.Get()) animator->Play(UNLOCK_STATE);
}

void PrizeComponent::GoldRewarding(int coins) {
  _opened = true;
  if (engine::Text* text = CoinsCountText.Get()) text->text = std::to_string(coins);
  SetBoxPartActive(Coins, true);
  if (engine::Animator* animator = Animator.Get()) animator->Play(UNLOCK_STATE);
}

void PrizeComponent::SetupAsDefault() {
  _opened = false;
  if (engine::Button* button = Button.Get()) button->interactable = true;
  // Both parts are hidden, whichever prize the last visit showed, so an old prize cannot appear
  // beside the new one.
  SetBoxPartActive(SkinIconObject, false);
  SetBoxPartActive(Coins, false);
  if (engine::Animator* animator = Animator.Get()) animator->Play(LOCKED_IDLE_STATE);
}

}  // namespace Vantor::Casual::SDK::Mechanics
