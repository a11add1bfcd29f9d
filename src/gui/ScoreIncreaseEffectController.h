#pragma once
// The floating "+N" text of a score gain: shows its message, plays its float and is
// destroyed LifeTime seconds after it started.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

namespace Vantor::Casual::SDK {

class ScoreIncreaseEffectController : public engine::Behaviour {
 public:
  static constexpr const char* FLOATING_STATE = "ScoreIncreaseFloating";

  static void Describe(engine::TypeBuilder<ScoreIncreaseEffectController>& t);

  /// Called once on each new copy.
  void StartEffect(const std::string& message);

  float LifeTime = 0.4f;  // = 0.4 seconds
  engine::Ref<engine::Text> EffectText;
  engine::Ref<engine::Animator> EffectAnimator;
};

}  // namespace Vantor::Casual::SDK
