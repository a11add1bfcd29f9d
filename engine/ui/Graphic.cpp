/*
 * Registers the colour and the raycast flag; the tint stays unregistered.
 */
#include "engine/ui/Graphic.h"

namespace engine {

void Graphic::Describe(TypeBuilder<Graphic>& t) {
  t.Base<Behaviour>();
  t.Field("color", &Graphic::color);
  t.Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine
