#pragma once
// A one-line text entry. A click focuses it (it becomes the event system's selected
// object); while focused it takes the Input's typed-text stream, so what arrives is
// exactly what was typed ("Test" stays "Test", an input method's "日本語" arrives
// whole), and edits with keys:
//
// - Left / Right move the caret by one character, Home / End to either end; with a
//   Shift key held they grow or shrink the selection instead.
// - Ctrl+A (or Cmd+A) selects everything.
// - Backspace removes the selection, else the character before the caret; Delete the
//   selection, else the character after it. Typed text replaces the selection.
// - Return (or Enter) ends the edit; so does a press outside it. Ending raises
//   onEndEdit with the text.
//
// The caret and the selection are byte offsets at character boundaries of `text`;
// code that sets `text` directly keeps the caret where it still fits. The text component
// shows the text with the input method's pre-edit at the caret and a blinking caret
// mark while focused (the selection's ends are drawn as brackets: the label draws
// one colour); the placeholder shows while the text is empty.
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

  /// Caret and selection, byte offsets into `text`; the selection is [min, max) of the two.
  size_t caretPosition() const;
  size_t selectionAnchor() const;
  /// Puts the caret (and the selection's other end) at the nearest character boundary.
  void Select(size_t anchor, size_t caret);
  std::string SelectedText() const;
  /// Types `utf8` at the caret as the text stream does (filtered by content type and limit).
  void Insert(std::string_view utf8);

  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEventData& eventData) override;
  void OnDeselect() override;

 private:
  bool Accepts(uint32_t codepoint, size_t at, size_t characters) const;
  void Clamp();
  bool EraseSelection();
  void Backspace();
  void DeleteForward();
  void Move(int direction, bool toEnd, bool extend);
  void Changed();
  void ShowText();
  bool focused_ = false;
  float caretTime_ = 0;
  size_t caret_ = 0;
  size_t anchor_ = 0;
  std::string composing_;  // the input method's pre-edit, shown at the caret
};

}  // namespace engine
