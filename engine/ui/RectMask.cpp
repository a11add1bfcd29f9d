/*
 * Describes the mask as a Behaviour with no fields added.
 */
#include "engine/ui/RectMask.h"

namespace engine {

void RectMask::Describe(TypeBuilder<RectMask>& t) { t.Base<Behaviour>(); }

}  // namespace engine
