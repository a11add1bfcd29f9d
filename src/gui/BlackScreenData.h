#pragma once
// Sits on the black-screen overlay beside its animator: the animation event at the end
// of "BlackScreen_Show" calls Shown_AnimAction, which tells the scene's
// FullScreenController that the screen is fully black.
#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

namespace Vantor::Casual::SDK {

class BlackScreenData : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<BlackScreenData>& t);

  /// The animation event at the end of the show.
  void Shown_AnimAction();

  /// The black-screen animator: "BlackScreen_Idle", "BlackScreen_Show", "BlackScreen_Hide".
  engine::Ref<engine::Animator> Animator;
};

}  // namespace Vantor::Casual::SDK
