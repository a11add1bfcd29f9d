#pragma once
// On a child of a skin cell: the cell's triple-blink animation calls UnlockSkin at its
// end, which hands the moment to the cell.
#include "engine/object/Behaviour.h"

namespace Vantor::Casual::SDK {

class SkinRandomSelectorAnimHandler : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<SkinRandomSelectorAnimHandler>& t);
  /// SkinButton.UnlockSkin of the nearest cell above; logged when there is none.
  void UnlockSkin();
};

}  // namespace Vantor::Casual::SDK
