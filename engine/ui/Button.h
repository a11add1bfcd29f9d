#pragma once
// A push button: a click (down and up on it) raises onClick while it is interactable.
#include <string>

#include "engine/events/Event.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
 public:
  static void Describe(TypeBuilder<Button>& t);

  Event<> onClick;

  /// Raises onClick as a click would; refused (false) when it is not interactable or
  /// not active and enabled.
  bool Press();
  /// The same for automation (the reflected "Press"): "" when pressed, else why not.
  std::string PressOrRefusal();

  void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace engine
