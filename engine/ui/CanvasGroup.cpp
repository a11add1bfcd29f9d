/*
 * Lists the group's alpha and input switches for reflection, so that data can set them by field
 * name.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine {

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
  t.Base<Behaviour>();
  t.Field("alpha", &CanvasGroup::alpha);
  t.Field("interactable", &CanvasGroup::interactable);
  t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
