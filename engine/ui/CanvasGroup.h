#pragma once
// Alpha and input switches for a subtree, multiplied down the hierarchy: a child's
// effective alpha is the product of the groups above it, and a false interactable or
// blocksRaycasts anywhere above switches the subtree off — unless a group sets
// ignoreParentGroups, which starts the chain afresh there. A disabled group counts as
// no group.
#include "engine/object/Behaviour.h"

namespace engine {

class CanvasGroup final : public Behaviour {
 public:
  static void Describe(TypeBuilder<CanvasGroup>& t);

  float alpha = 1;                  // = 1, multiplies every graphic below
  bool interactable = true;         // = true; false: controls below ignore input
  bool blocksRaycasts = true;       // = true; false: pointers pass through the subtree
  bool ignoreParentGroups = false;  // = false
};

}  // namespace engine
