#pragma once
// One row of an open Dropdown's list (index 0..n-1), or the full-screen blocker behind
// the list (index -1) that closes it when the player taps beside it. Made by the
// Dropdown; not meant for data.
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/IPointerClickHandler.h"

namespace engine {

class Dropdown;

class DropdownListItem final : public Behaviour, public IPointerClickHandler {
 public:
  static void Describe(TypeBuilder<DropdownListItem>& t);

  Ref<Dropdown> dropdown;
  int index = -1;

  void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace engine
