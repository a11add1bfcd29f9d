/*
 * Sets up one copy of the gain text and schedules its removal; ScoreController makes the copy and
 * calls StartEffect right after, with a string such as "+5".
 */
#include "gui/ScoreIncreaseEffectController.h"

#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"

namespace Vantor::Casual::SDK {

void ScoreIncreaseEffectController::Describe(engine::TypeBuilder<ScoreIncreaseEffectController>& t) {
  t.Base<engine::Behaviour>();
  t.Field("LifeTime", &ScoreIncreaseEffectController::LifeTime);
  t.Field("EffectText", &ScoreIncreaseEffectController::EffectText);
  t.Field("EffectAnimator", &ScoreIncreaseEffectController::EffectAnimator);
  t.Method("StartEffect", &ScoreIncreaseEffectController::StartEffect);
}

void ScoreIncreaseEffectController::StartEffect(const std::string& message) {
  if (engine::Text* text = EffectText.Get()) text->text = message;
  if (engine::Animator* animator = EffectAnimator.Get()) animator->Play(FLOATING_STATE);
  // Removes the whole object, not just this component, and is scheduled even when the text or
  // animator reference is empty.
  engine::Destroy(&gameObject(), LifeTime);
}

}  // namespace Vantor::Casual::SDK
