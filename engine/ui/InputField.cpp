/*
 * Edits one line of UTF-8 text from the typed stream and key presses, and writes it to a label.
 * ActivateInputField and DeactivateInputField open and close the edit; in between, Update feeds
 * Insert, Backspace, DeleteForward and Move, and LateUpdate shows the result through ShowText. The
 * editing methods share caret_ and anchor_, byte offsets that Clamp brings back onto character
 * starts, because other code may change `text` between frames.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx, so the top two bits decide.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Counts the bytes that start a character: "日本" is six bytes and gives 2.
size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += !IsContinuation(c);
  return n;
}

// Start of the character at or before `at`.
size_t Boundary(const std::string& s, size_t at) {
  // The end of the text is a boundary too, and larger offsets are cut to it. In "aé" offset 2 lies
  // inside the é and moves back to 1.
  at = std::min(at, s.size());
  while (at > 0 && at < s.size() && IsContinuation(s[at])) --at;
  return at;
}

size_t Previous(const std::string& s, size_t at) {
  if (at == 0) return 0;
  --at;
  while (at > 0 && IsContinuation(s[at])) --at;
  return at;
}

size_t Next(const std::string& s, size_t at) {
  if (at >= s.size()) return s.size();
  ++at;
  while (at < s.size() && IsContinuation(s[at])) ++at;
  return at;
}

// The stream from Input is valid UTF-8, so this only has to split it.
uint32_t Decode(std::string_view s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte tells the length, and its remaining low bits start the code point. For C3 A9 the
  // length is 2, C3 leaves 3, and (3 << 6) | 0x29 gives E9, which is é.
  const size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
  uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
  for (size_t k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
  const size_t start = i;
  i = std::min(s.size(), start + len);
  return cp;
}

bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }

}  // namespace

void InputField::Describe(TypeBuilder<InputField>& t) {
  RegisterEnum<InputContentType>("InputContentType", {{"Standard", InputContentType::Standard},
                                                      {"IntegerNumber", InputContentType::IntegerNumber},
                                                      {"DecimalNumber", InputContentType::DecimalNumber}});
  t.Base<Selectable>();
  t.Field("text", &InputField::text);
  t.Field("textComponent", &InputField::textComponent);
  t.Field("placeholder", &InputField::placeholder);
  t.Field("characterLimit", &InputField::characterLimit);
  t.Field("contentType", &InputField::contentType);
  t.Field("onValueChanged", &InputField::onValueChanged);
  t.Field("onEndEdit", &InputField::onEndEdit);
  t.Method("ActivateInputField", &InputField::ActivateInputField);
  t.Method("DeactivateInputField", &InputField::DeactivateInputField);
}

void InputField::ActivateInputField() {
  // A field that is already focused keeps its caret and selection when it is clicked again.
  if (!isActiveAndEnabled() || !IsInteractable() || focused_) return;
  focused_ = true;
  caretTime_ = 0;
  caret_ = anchor_ = text.size();
  composing_.clear();
  Input::Current().SetTextInputWanted(true);
  if (EventSystem* events = EventSystem::Current()) events->SetSelectedGameObject(&gameObject());
  ShowText();
}

void InputField::DeactivateInputField() {
  // Clearing the selection below can come back here through OnDeselect. By then focused_ is false,
  // so the nested call returns at once and onEndEdit is raised once per edit.
  if (!focused_) return;
  focused_ = false;
  composing_.clear();
  Input::Current().SetTextInputWanted(false);
  // Clears the selection only while it is still this object; one that has moved elsewhere is left
  // alone.
  if (EventSystem* events = EventSystem::Current(); events && events->currentSelectedGameObject() == &gameObject())
    events->SetSelectedGameObject(nullptr);
  ShowText();
  onEndEdit.Invoke(text);
}

void InputField::SetTextWithoutNotify(std::string value) {
  text = std::move(value);
  caret_ = anchor_ = text.size();
  ShowText();
}

// Cut on reading, since `text` may have been shortened directly after the caret was last placed.
size_t InputField::caretPosition() const { return std::min(caret_, text.size()); }
size_t InputField::selectionAnchor() const { return std::min(anchor_, text.size()); }

void InputField::Select(size_t anchor, size_t caret) {
  anchor_ = Boundary(text, anchor);
  caret_ = Boundary(text, caret);
}

std::string InputField::SelectedText() const {
  const size_t a = std::min(caretPosition(), selectionAnchor()), b = std::max(caretPosition(), selectionAnchor());
  return text.substr(a, b - a);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

// Disabling a focused field counts as ending the edit, so onEndEdit is raised here as well.
void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

// `at` is where the character would go, `characters` how many the text holds.
bool InputField::Accepts(uint32_t c, size_t at, size_t characters) const {
  // The limit counts characters rather than bytes, and zero or less means none.
  if (characterLimit > 0 && characters >= static_cast<size_t>(characterLimit)) return false;
  switch (contentType) {
    case InputContentType::Standard: return true;
    // A minus is taken only at offset 0 and only when the text has none yet.
    case InputContentType::IntegerNumber: return IsDigit(c) || (c == '-' && at == 0 && text.find('-') == std::string::npos);
    case InputContentType::DecimalNumber:
      return IsDigit(c) || (c == '-' && at == 0 && text.find('-') == std::string::npos) ||
             (c == '.' && text.find('.') == std::string::npos);
  }
  return true;
}

void InputField::Clamp() {
  caret_ = Boundary(text, caret_);
  anchor_ = Boundary(text, anchor_);
}

// Returns whether anything was removed, which lets Backspace and DeleteForward fall back to a
// single character. The caret ends where the selection began.
bool InputField::EraseSelection() {
  Clamp();
  if (caret_ == anchor_) return false;
  const size_t a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
  text.erase(a, b - a);
  caret_ = anchor_ = a;
  return true;
}

void InputField::Insert(std::string_view utf8) {
  // The selection goes first, so the limit is checked against what remains. It stays erased even
  // if every typed character is then refused, and that still counts as a change.
  bool changed = EraseSelection();
  size_t characters = Utf8Length(text);
  for (size_t i = 0; i < utf8.size();) {
    const size_t start = i;
    const uint32_t cp = Decode(utf8, i);
    // A number field keeps its sign first: nothing goes in front of it.
    if (contentType != InputContentType::Standard && caret_ == 0 && !text.empty() && text[0] == '-') continue;
    // Refused characters are skipped and the rest go on. In an IntegerNumber field holding "12"
    // with the caret at 0, inserting "-a3" gives "-312".
    if (!Accepts(cp, caret_, characters)) continue;
    text.insert(caret_, utf8.substr(start, i - start));
    caret_ += i - start;
    ++characters;
    changed = true;
  }
  anchor_ = caret_;
  // One event for the whole string, not one per character.
  if (changed) Changed();
}

void InputField::Backspace() {
  if (!EraseSelection()) {
    // Nothing to remove at the start, so no change is reported.
    if (caret_ == 0) return;
    const size_t from = Previous(text, caret_);
    text.erase(from, caret_ - from);
    caret_ = anchor_ = from;
  }
  Changed();
}

void InputField::DeleteForward() {
  if (!EraseSelection()) {
    if (caret_ >= text.size()) return;
    text.erase(caret_, Next(text, caret_) - caret_);
  }
  Changed();
}

void InputField::Move(int direction, bool toEnd, bool extend) {
  Clamp();
  // With bytes 2 to 5 selected, Left puts both ends at 2 and Right at 5, without a further step.
  // Home and End skip this and go straight to their end.
  if (!extend && caret_ != anchor_ && !toEnd) {
    // Arrows without Shift first collapse the selection onto its side.
    caret_ = anchor_ = direction < 0 ? std::min(caret_, anchor_) : std::max(caret_, anchor_);
    return;
  }
  if (toEnd) caret_ = direction < 0 ? 0 : text.size();
  else caret_ = direction < 0 ? Previous(text, caret_) : Next(text, caret_);
  if (!extend) anchor_ = caret_;
}

// Restarting the blink keeps the caret visible right after an edit.
void InputField::Changed() {
  caretTime_ = 0;
  onValueChanged.Invoke(text);
}

void InputField::Update() {
  Selectable::Update();
  if (!focused_) return;
  caretTime_ += Time::unscaledDeltaTime();
  const Input& input = Input::Current();
  // A field that stops being interactable during an edit ends it, with onEndEdit, before this
  // frame's input is used.
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  Clamp();
  const bool shift = input.GetKey("shift") || input.GetKey("left shift") || input.GetKey("right shift");
  const bool ctrl = input.GetKey("left ctrl") || input.GetKey("right ctrl") || input.GetKey("ctrl") ||
                    input.GetKey("left gui") || input.GetKey("right gui");
  if (ctrl && input.GetKeyDown("a")) {
    anchor_ = 0;
    caret_ = text.size();
  }
  // Typed text goes in before the editing keys are handled, and Return comes last, so onEndEdit
  // carries everything typed in the same frame.
  if (!input.InputString().empty()) Insert(input.InputString());
  composing_ = input.CompositionString();
  if (input.GetKeyDown("backspace")) Backspace();
  if (input.GetKeyDown("delete")) DeleteForward();
  if (input.GetKeyDown("left")) Move(-1, false, shift);
  if (input.GetKeyDown("right")) Move(1, false, shift);
  if (input.GetKeyDown("home")) Move(-1, true, shift);
  if (input.GetKeyDown("end")) Move(1, true, shift);
  if (input.GetKeyDown("return") || input.GetKeyDown("enter") || input.GetKeyDown("keypad enter")) DeactivateInputField();
}

// The edits in Update do not touch the label themselves; this shows them in the same frame, along
// with text set directly by other code.
void InputField::LateUpdate() { ShowText(); }

void InputField::ShowText() {
  if (Text* shown = textComponent.Get()) {
    if (!focused_) {
      if (shown->text != text) shown->text = text;
    } else {
      Clamp();
      // Half a second on, half a second off: at 1.2 s the quotient is 2.4, cut to 2, which is
      // even, so the mark shows.
      const bool caretOn = static_cast<int>(caretTime_ / 0.5f) % 2 == 0;
      const size_t a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
      std::string view;
      view.reserve(text.size() + composing_.size() + 2);
      // The brackets, caret mark and pre-edit go into the label only, so `text` must not be read
      // back from it. "abcd" with bytes 1 to 3 selected shows as "a[bc]d".
      if (a != b) {
        view.append(text, 0, a).append("[").append(text, a, b - a).append("]").append(text, b);
      } else {
        view.append(text, 0, a).append(composing_).append(caretOn ? "|" : "").append(text, a);
      }
      if (shown->text != view) shown->text = std::move(view);
    }
  }
  // Only `text` counts here, so the placeholder stays during a pre-edit in an empty field.
  if (Graphic* hint = placeholder.Get(); hint && hint->enabled() != text.empty()) hint->SetEnabled(text.empty());
}

}  // namespace engine
