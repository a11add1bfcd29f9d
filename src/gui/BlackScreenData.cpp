/*
 * Passes the animation's signal on to the current FullScreenController, looked up at the moment of
 * the event; with no controller the event has no effect.
 */
#include "gui/BlackScreenData.h"

#include "gui/FullScreenController.h"

namespace Vantor::Casual::SDK {

void BlackScreenData::Describe(engine::TypeBuilder<BlackScreenData>& t) {
  t.Base<engine::Behaviour>();
  t.Field("Animator", &BlackScreenData::Animator);
  t.Method("Shown_AnimAction", &BlackScreenData::Shown_AnimAction);
}

void BlackScreenData::Shown_AnimAction() {
  if (FullScreenController* controller = FullScreenController::Instance()) controller->InvokeOnShown();
}

}  // namespace Vantor::Casual::SDK
