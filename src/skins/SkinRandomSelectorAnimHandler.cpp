/*
 * Hands an animation's closing call on to the skin cell above this object, so that the unlock
 * itself stays in SkinButton.
 */
#include "skins/SkinRandomSelectorAnimHandler.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "skins/SkinButton.h"

namespace Vantor::Casual::SDK {

void SkinRandomSelectorAnimHandler::Describe(engine::TypeBuilder<SkinRandomSelectorAnimHandler>& t) {
  t.Base<engine::Behaviour>();
  t.Method("UnlockSkin", &SkinRandomSelectorAnimHandler::UnlockSkin);
}

void SkinRandomSelectorAnimHandler::UnlockSkin() {
  // Only the nearest cell is told; without one the call unlocks nothing.
  if (SkinButton* cell = GetComponentInParent<SkinButton>()) {
    cell->UnlockSkin();
    return;
  }
  engine::Log::Error(fmt::format("SkinRandomSelectorAnimHandler on {}: no skin cell above it", transform().HierarchyPath()));
}

}  // namespace Vantor::Casual::SDK
