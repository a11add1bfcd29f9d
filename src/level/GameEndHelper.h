#pragma once
// A trigger that ends the level when the player enters it: won, or failed when
// isFailed is set. The game manager ignores every report after the first.
#include "engine/object/Behaviour.h"

namespace Vantor::Casual::SDK {

class GameEndHelper : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<GameEndHelper>& t);

  void OnTriggerEnter(engine::Collider* other) override;

  bool isFailed = false;  // = false: entering wins the level
};

}  // namespace Vantor::Casual::SDK
