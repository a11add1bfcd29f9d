#pragma once
// An on/off switch: a click flips isOn and raises onValueChanged with the new value;
// its graphic (a checkmark) is enabled exactly while it is on.
#include "engine/events/Event.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle final : public Selectable, public IPointerClickHandler {
 public:
  static void Describe(TypeBuilder<Toggle>& t);

  bool isOn = false;        // = false; set through SetIsOn to tell the listeners
  Ref<Graphic> graphic;     // = none
  Event<bool> onValueChanged;

  /// Sets the value; raises onValueChanged when it changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void Awake() override;
  void OnEnable() override;
  void OnPointerClick(const PointerEventData& eventData) override;

 private:
  void ShowGraphic();
};

}  // namespace engine
