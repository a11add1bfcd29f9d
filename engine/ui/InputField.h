#pragma once
// A one-line text entry. A click focuses it (it becomes the event system's selected
// object); while focused it reads the Input's keys each frame: single-character key
// names type that character (letters in upper case while a Shift key is held), "Space"
// a space, "Backspace" removes the last character, "Return" (or "Enter") ends the
// edit. A press outside it ends the edit too; ending raises onEndEdit with the text.
// The text component shows the text (with a blinking caret while focused); the
// placeholder shows while the text is empty.
//
// Keys are polled, not queued: characters typed within one frame come out in a fixed
// order, and case comes from Shift because the Input compares key names without case.
#include <string>

#include "engine/events/Event.h"
#include "engine/ui/IDeselectHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

enum class InputContentType { Standard, IntegerNumber, DecimalNumber };

class InputField final : public Selectable, public IPointerClickHandler, public IDeselectHandler {
 public:
  static void Describe(TypeBuilder<InputField>& t);

  std::string text;                     // what was typed (or set by code)
  Ref<Text> textComponent;              // = none
  Ref<Graphic> placeholder;             // = none
  int characterLimit = 0;               // = 0: no limit (characters, not bytes)
  InputContentType contentType = InputContentType::Standard;
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  void SetTextWithoutNotify(std::string value);

  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEventData& eventData) override;
  void OnDeselect() override;

 private:
  bool Accepts(char c) const;
  void Type(char c);
  void Backspace();
  void ShowText();
  bool focused_ = false;
  float caretTime_ = 0;
};

}  // namespace engine
