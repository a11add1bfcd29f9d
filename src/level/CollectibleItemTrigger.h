#pragma once
// A coin the player collects by walking into it. The trigger sits on a child of the
// coin's model; collecting credits the coin and hides the model, trigger included,
// so it cannot be collected twice.
#include "engine/object/Behaviour.h"

namespace Vantor::Casual::SDK {

class CollectibleItemTrigger : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<CollectibleItemTrigger>& t);

  void OnTriggerEnter(engine::Collider* other) override;

  bool isBigItem = false;  // = false: a small coin
};

}  // namespace Vantor::Casual::SDK
