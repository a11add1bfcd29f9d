/*
 * Ties the four kind names to their enum values for reflection; CollectibleObject::Describe runs
 * it before describing _objectType, the field that uses them.
 */
#include "level/CollectibleType.h"

#include "engine/reflect/TypeBuilder.h"

namespace Vantor::Palvo {

void RegisterCollectibleType() {
  engine::RegisterEnum<CollectibleType>("CollectibleType", {{"Vertical", CollectibleType::Vertical},
                                                            {"Large", CollectibleType::Large},
                                                            {"Small", CollectibleType::Small},
                                                            {"Animal", CollectibleType::Animal}});
}

}  // namespace Vantor::Palvo
