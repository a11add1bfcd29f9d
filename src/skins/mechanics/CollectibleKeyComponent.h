#pragma once
// A key lying in a level. Walking into it jolts the camera, counts one key for the
// level and removes the key; it can be picked up only once.
#include "engine/object/Behaviour.h"

namespace Vantor::Casual::SDK::Mechanics {

class CollectibleKeyComponent : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<CollectibleKeyComponent>& t);

  void OnTriggerEnter(engine::Collider* other) override;

  bool AlreadyUsed() const { return _alreadyUsed; }

  static constexpr float KEY_IMPULSE_FORCE = 0.1f;

 private:
  bool _alreadyUsed = false;
};

}  // namespace Vantor::Casual::SDK::Mechanics
