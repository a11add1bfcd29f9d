#pragma once
// Marks the root of an environment template; the game manager keeps the one of
// the environment in place.
#include "engine/object/Behaviour.h"

namespace Vantor::Casual::SDK {

class EnvironmentData : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<EnvironmentData>& t) { t.Base<engine::Behaviour>(); }
};

}  // namespace Vantor::Casual::SDK
