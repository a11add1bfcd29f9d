#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/loop/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// Every key name that types a character, in the order a frame's keys are read.
constexpr std::string_view kTyped =
    "abcdefghijklmnopqrstuvwxyz0123456789-_.,:;/\\!?@#$%&*()+=[]{}<>'\"~^|`";

size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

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
  if (!isActiveAndEnabled() || !IsInteractable() || focused_) return;
  focused_ = true;
  caretTime_ = 0;
  if (EventSystem* events = EventSystem::Current()) events->SetSelectedGameObject(&gameObject());
  ShowText();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  if (EventSystem* events = EventSystem::Current(); events && events->currentSelectedGameObject() == &gameObject())
    events->SetSelectedGameObject(nullptr);
  ShowText();
  onEndEdit.Invoke(text);
}

void InputField::SetTextWithoutNotify(std::string value) {
  text = std::move(value);
  ShowText();
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

bool InputField::Accepts(char c) const {
  if (characterLimit > 0 && Utf8Length(text) >= static_cast<size_t>(characterLimit)) return false;
  switch (contentType) {
    case InputContentType::Standard: return true;
    case InputContentType::IntegerNumber: return std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && text.empty());
    case InputContentType::DecimalNumber:
      return std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && text.empty()) ||
             (c == '.' && text.find('.') == std::string::npos);
  }
  return true;
}

void InputField::Type(char c) {
  if (!Accepts(c)) return;
  text.push_back(c);
  onValueChanged.Invoke(text);
}

void InputField::Backspace() {
  if (text.empty()) return;
  size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // a whole UTF-8 character
  text.erase(end);
  onValueChanged.Invoke(text);
}

void InputField::Update() {
  Selectable::Update();
  if (!focused_) return;
  caretTime_ += Time::unscaledDeltaTime();
  const Input& input = Input::Current();
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  const bool shift = input.GetKey("shift") || input.GetKey("left shift") || input.GetKey("right shift");
  char name[2] = {0, 0};
  for (char c : kTyped) {
    name[0] = c;
    if (!input.GetKeyDown(name)) continue;
    Type(shift && std::isalpha(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c)) : c);
    caretTime_ = 0;
  }
  if (input.GetKeyDown("space")) Type(' ');
  if (input.GetKeyDown("backspace")) {
    Backspace();
    caretTime_ = 0;
  }
  if (input.GetKeyDown("return") || input.GetKeyDown("enter") || input.GetKeyDown("keypad enter")) DeactivateInputField();
}

void InputField::LateUpdate() { ShowText(); }

void InputField::ShowText() {
  if (Text* shown = textComponent.Get()) {
    const bool caret = focused_ && static_cast<int>(caretTime_ / 0.5f) % 2 == 0;
    shown->text = caret ? text + "|" : text;
  }
  if (Graphic* hint = placeholder.Get(); hint && hint->enabled() != text.empty()) hint->SetEnabled(text.empty());
}

}  // namespace engine
