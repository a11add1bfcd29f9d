#pragma once
// The full-screen area of the main screen that reports the start tap. Its listener
// in the main scene is the GUI's start operation, which acts only while this area is
// shown.
#include "engine/events/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/IPointerDownHandler.h"

namespace Vantor::Casual::SDK {

class GameStartHelper : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  static void Describe(engine::TypeBuilder<GameStartHelper>& t);

  void OnPointerDown(const engine::PointerEventData& eventData) override;

  engine::Event<> OnPressedEvent;
};

}  // namespace Vantor::Casual::SDK
