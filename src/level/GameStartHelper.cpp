/*
 * Turns a pointer press on this object into OnPressedEvent, ignoring which pointer it was and
 * where.
 */
#include "level/GameStartHelper.h"

namespace Vantor::Casual::SDK {

void GameStartHelper::Describe(engine::TypeBuilder<GameStartHelper>& t) {
  t.Base<engine::Behaviour>();
  t.Field("OnPressedEvent", &GameStartHelper::OnPressedEvent);
}

void GameStartHelper::OnPointerDown(const engine::PointerEventData&) { OnPressedEvent.Invoke(); }

}  // namespace Vantor::Casual::SDK
