#pragma once
// One prize box of the prize machine window. Pressing it spends a key through the
// prize machine controller, which draws the prize and has the box show it.
#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace Vantor::Casual::SDK::Mechanics {

class PrizeComponent : public engine::Behaviour {
 public:
  static constexpr const char* LOCKED_IDLE_STATE = "LockedIdle";
  static constexpr const char* UNLOCK_STATE = "Unlock";

  static void Describe(engine::TypeBuilder<PrizeComponent>& t);

  /// The box's button: makes it non-interactable, then asks the controller to open it.
  void ClickToPrize_GUIAction();
  /// Shows a won skin (its icon) and plays "Unlock".
  void SkinRewarding(engine::Sprite* icon);
  /// Shows won coins and plays "Unlock".
  void GoldRewarding(int coins);
  /// Closed again: interactable, no prize shown, "LockedIdle".
  void SetupAsDefault();
  engine::Transform* GetTransform() { return &transform(); }

  /// Opened in this visit (a prize shown); cleared by SetupAsDefault.
  bool Opened() const { return _opened; }

  // Editor-set.
  engine::Ref<engine::UiImage> SkinIcon;
  engine::Ref<engine::GameObject> SkinIconObject;
  engine::Ref<engine::GameObject> Coins;
  engine::Ref<engine::Text> CoinsCountText;
  engine::Ref<engine::Button> Button;
  engine::Ref<engine::Animator> Animator;

 private:
  bool _opened = false;
};

}  // namespace Vantor::Casual::SDK::Mechanics
