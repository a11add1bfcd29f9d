/*
 * Exercises the interactive UI controls through simulated input: pointer presses, drags and taps
 * in window pixels, and keys and text sent to the runtime's input. Each test builds a control on
 * the fixture's canvas, attaches listeners that record its events, and compares value, visuals and
 * event list after each gesture. The window is 540 x 960 and a canvas unit is half a pixel, which
 * the expected coordinates rely on. Several controls are built on an inactive object and activated
 * once their references are set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/UiTestScene.h"

namespace {

using namespace engine;
using palvo_test::UiTestScene;

class ControlsTest : public ::testing::Test {
 protected:
  // Press and release go in separate steps, so the input system sees the key held for a step
  // instead of both changes at once.
  void Key(const std::string& name) {
    s.Step([&] { s.t.rt.GetInput().KeyDown(name); });
    s.Step([&] { s.t.rt.GetInput().KeyUp(name); });
  }
  void Type(const std::string& text) {
    s.Step([&] { s.t.rt.GetInput().TypeText(text); });
  }
  UiTestScene s;
  // Initialised from s, so it has to stay declared after it.
  GameObject* canvas = s.Canvas();
  // The middle of the 540 x 960 window, where a panel at position {0, 0} lies.
  const glm::vec2 centre{270, 480};
};

TEST_F(ControlsTest, SliderFollowsPressAndDragAlongItsArea) {
  // 400 x 40 units: 200 window pixels from x = 170 to 370.
  GameObject* go = s.Panel(canvas, "Slider", {0, 0}, {400, 40});
  // Kept inactive until the rects and the listener are in place, so the slider does not become
  // active half wired.
  go->SetActive(false);
  GameObject* fillArea = s.Element(go, "Fill Area", {0, 0}, {0, 0}, {0, 0}, {1, 1});
  GameObject* fill = s.Element(fillArea, "Fill", {0, 0}, {0, 0}, {0, 0}, {0, 1});
  GameObject* handleArea = s.Element(go, "Handle Area", {0, 0}, {0, 0}, {0, 0}, {1, 1});
  GameObject* handle = s.Element(handleArea, "Handle", {0, 0}, {40, 0});
  auto* slider = go->AddComponent<Slider>();
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->handleRect = handle->GetComponent<RectTransform>();
  std::vector<float> changes;
  slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  go->SetActive(true);

  s.Down({220, 480});  // a quarter along
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  // (320 - 170) / 200 = 0.75.
  s.Move({320, 480});
  EXPECT_FLOAT_EQ(slider->value(), 0.75f) << "drags move it from the first movement";
  s.Move({500, 400});
  EXPECT_FLOAT_EQ(slider->value(), 1.f) << "clamped beyond the end";
  s.Up({500, 400});
  // The release lands on the value already held, so it adds no fourth event.
  EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.f}));
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 1.f);
  EXPECT_NEAR(handle->GetComponent<RectTransform>()->GetScreenCenter().x, 370, 1e-3f);

  // Changing these fields tells no listener: the count of four below is the three drag events plus
  // the tap's.
  slider->wholeNumbers = true;
  slider->maxValue = 10;
  // (236 - 170) / 200 is 0.33, or 3.3 on the 0 to 10 range, which rounds to 3.
  s.Tap({236, 480});  // a third along
  EXPECT_FLOAT_EQ(slider->value(), 3.f);
  // 3 of 10 along an area 200 pixels wide.
  EXPECT_NEAR(fill->GetComponent<RectTransform>()->GetScreenRect().width, 60, 1e-3f);
  slider->SetValue(3.2f);
  EXPECT_EQ(changes.size(), 4u) << "3.2 rounds to the value it has: no event";

  go->AddComponent<CanvasGroup>()->interactable = false;
  // Without the group this would set (350 - 170) / 200 * 10 = 9.
  s.Tap({350, 480});
  EXPECT_FLOAT_EQ(slider->value(), 3.f) << "a group that is not interactable stops it";
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsGraphicWhileOn) {
  GameObject* go = s.Panel(canvas, "Toggle");
  GameObject* check = s.Panel(go, "Checkmark", {0, 0}, {60, 60});
  // The checkmark covers the toggle's centre, where the taps land; out of raycasting, it leaves
  // them to the toggle's own panel.
  check->GetComponent<UiImage>()->raycastTarget = false;
  go->SetActive(false);
  auto* toggle = go->AddComponent<Toggle>();
  toggle->graphic = check->GetComponent<UiImage>();
  std::vector<bool> changes;
  toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  go->SetActive(true);
  auto* mark = check->GetComponent<UiImage>();
  // No frame has run since activation, so the graphic must be brought in line with isOn by the
  // activation itself.
  EXPECT_FALSE(mark->enabled()) << "off at start";

  s.Tap(centre);
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(mark->enabled());
  s.Tap(centre);
  toggle->SetIsOn(false);  // already off: no event
  // Two taps give true and false; the SetIsOn call that changes nothing adds no entry.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(mark->enabled());
  toggle->interactable = false;
  s.Tap(centre);
  EXPECT_FALSE(toggle->isOn);
}

TEST_F(ControlsTest, ButtonTintsWhilePressedAndRefusesWhenNotInteractable) {
  GameObject* go = s.Panel(canvas, "Button");
  auto* button = go->AddComponent<Button>();
  // Without a fade the tint reaches its new colour at once, so it can be compared right after the
  // press.
  button->colors.fadeDuration = 0;
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  auto* image = go->GetComponent<UiImage>();
  s.t.Frames(1);

  s.Down(centre);
  EXPECT_EQ(image->Tint(), button->colors.pressedColor);
  s.Up(centre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(image->Tint(), button->colors.normalColor);
  // The group sits on the canvas, not on the button: a parent's group is enough to block both
  // Press and a tap.
  auto* group = canvas->AddComponent<CanvasGroup>();
  group->interactable = false;
  EXPECT_FALSE(button->Press());
  s.Tap(centre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(image->Tint(), button->colors.disabledColor);
  group->interactable = true;
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(clicks, 2);
}

// The drive protocol taps an element's centre and presses buttons through the registry.
TEST_F(ControlsTest, AutomationFindsRectCentresAndPressesButtonsByName) {
  GameObject* go = s.Panel(canvas, "Continue", {100, -200}, {200, 100});
  auto* button = go->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  SimpleReadContext ctx;
  // This local hides the fixture's centre point for the rest of the test.
  const MethodInfo* centre = TypeOf<RectTransform>().FindMethod("ScreenCenter", 0);
  ASSERT_NE(centre, nullptr);
  // Half of {100, -200} added to the window's centre: 270 + 50 = 320 and 480 - 100 = 380. A
  // negative y moves up the screen.
  EXPECT_EQ(centre->invoke(go->GetComponent<RectTransform>(), {}, ctx), json::array({320, 380}));
  const MethodInfo* press = TypeOf<Button>().FindMethod("Press", 0);
  ASSERT_NE(press, nullptr);
  // Through the registry Press answers with an empty string on success and with the reason when it
  // refuses.
  EXPECT_EQ(press->invoke(button, {}, ctx), "");
  button->interactable = false;
  EXPECT_EQ(press->invoke(button, {}, ctx), "the button is not interactable");
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, DropdownOpensAListPicksARowAndClosesBesideIt) {
  // 300 x 80 units at the centre: window pixels x 195..345, y 460..500.
  GameObject* go = s.Panel(canvas, "Dropdown", {0, 0}, {300, 80});
  GameObject* caption = s.Element(go, "Label", {0, 0}, {0, 0}, {0, 0}, {1, 1});
  go->SetActive(false);
  auto* dropdown = go->AddComponent<Dropdown>();
  dropdown->captionText = caption->AddComponent<Text>();
  dropdown->options = {"control", "variant_a", "variant_b"};
  std::vector<int> changes;
  dropdown->onValueChanged.AddListener([&](int v) { changes.push_back(v); });
  go->SetActive(true);
  // The caption shows option 0 as soon as the control is active, before any frame or choice.
  EXPECT_EQ(dropdown->captionText->text, "control");

  s.Tap(centre);
  ASSERT_TRUE(dropdown->IsExpanded());
  // Rows of 80 units hang below the control: row i covers y 500 + 40 i .. 540 + 40 i.
  s.Tap({270, 500 + 40 * 2 + 20});
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(dropdown->SelectedText(), "variant_b");
  EXPECT_EQ(dropdown->captionText->text, "variant_b");
  // The list object is looked up after another frame, while IsExpanded has to be false right after
  // the tap. It is searched for under the canvas, not under the dropdown.
  s.t.Frames(1);
  EXPECT_EQ(canvas->transform().Find("Dropdown List"), nullptr) << "the list is gone";

  s.Tap(centre);
  ASSERT_TRUE(dropdown->IsExpanded());
  s.Tap({20, 20});  // beside the list
  EXPECT_FALSE(dropdown->IsExpanded());
  s.Tap(centre);
  s.Tap({270, 500 + 40 * 2 + 20});  // the chosen one again
  EXPECT_EQ(changes, std::vector<int>{2}) << "only a change of value is told";

  // The selected index was 2, which the new one-entry list no longer has, so both value and
  // caption must move to entry 0.
  dropdown->ClearOptions();
  dropdown->AddOptions({"one"});
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(dropdown->captionText->text, "one");
}

TEST_F(ControlsTest, InputFieldTypesWhileFocusedAndEndsOnReturnOrAPressOutside) {
  GameObject* go = s.Panel(canvas, "Input", {0, 0}, {400, 80});
  GameObject* shown = s.Element(go, "Text", {0, 0}, {0, 0}, {0, 0}, {1, 1});
  GameObject* hint = s.Element(go, "Placeholder", {0, 0}, {0, 0}, {0, 0}, {1, 1});
  go->SetActive(false);
  auto* field = go->AddComponent<InputField>();
  field->textComponent = shown->AddComponent<Text>();
  field->placeholder = hint->AddComponent<Text>();
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](const std::string& text) { ended.push_back(text); });
  go->SetActive(true);
  s.t.Frames(1);
  EXPECT_TRUE(field->placeholder->enabled());

  // If this were kept, the text compared below would start with an "a".
  Type("a");  // not focused: ignored
  s.Tap(centre);
  ASSERT_TRUE(field->isFocused());
  EXPECT_EQ(s.ui.Events().currentSelectedGameObject(), go);
  Type("Tesx");
  Key("Backspace");
  Type("t ");
  Type("日本");
  EXPECT_EQ(field->text, "Test 日本") << "typed text keeps its case and its script";
  EXPECT_FALSE(field->placeholder->enabled());
  Key("Return");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->textComponent->text, "Test 日本") << "no caret once the edit is over";
  EXPECT_EQ(ended, std::vector<std::string>{"Test 日本"});

  field->contentType = InputContentType::IntegerNumber;
  // Clears the text of the first edit, so that only what is typed next is filtered and reported.
  field->SetTextWithoutNotify("");
  s.Tap(centre);
  // The minus is accepted at the start, the x is dropped, and the second minus is dropped because
  // it is not at the start: "-12" remains.
  Type("-1x2-");
  s.Tap({20, 20});  // a press elsewhere ends the edit
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.back(), "-12");
}

TEST_F(ControlsTest, InputFieldEditsAtTheCaretAndReplacesASelectionMadeWithKeys) {
  GameObject* go = s.Panel(canvas, "Input", {0, 0}, {400, 80});
  GameObject* shown = s.Element(go, "Text", {0, 0}, {0, 0}, {0, 0}, {1, 1});
  auto* field = go->AddComponent<InputField>();
  field->textComponent = shown->AddComponent<Text>();
  field->characterLimit = 8;
  s.t.Frames(1);
  s.Tap(centre);
  Type("Привет");
  // Two steps left put the caret between "Прив" and "ет", so Backspace removes the "в" and typing
  // it again restores the word.
  Key("Left");
  Key("Left");
  Key("Backspace");  // a whole Cyrillic character before the caret
  EXPECT_EQ(field->text, "Приет");
  Type("в");
  Key("Home");
  Key("Delete");
  EXPECT_EQ(field->text, "ривет");
  EXPECT_EQ(field->caretPosition(), 0u);

  // Shift+Right twice selects two characters; typing replaces them.
  s.Step([&] { s.t.rt.GetInput().KeyDown("Left Shift"); });
  Key("Right");
  Key("Right");
  s.Step([&] { s.t.rt.GetInput().KeyUp("Left Shift"); });
  EXPECT_EQ(field->SelectedText(), "ри");
  EXPECT_EQ(field->textComponent->text, "[ри]вет") << "the selection is shown";
  Type("Pr");
  EXPECT_EQ(field->text, "Prвет");
  Key("End");
  // "Prвет" has 5 characters, so 3 of the 5 digits fit under the limit of 8. In UTF-8 it is
  // already 8 bytes, and a limit in bytes would have refused every digit.
  Type("12345");
  EXPECT_EQ(field->text, "Prвет123") << "the limit counts characters, not bytes";

  // Ctrl+A then Backspace empties it; the input method's pre-edit shows at the caret.
  s.Step([&] { s.t.rt.GetInput().KeyDown("Left Ctrl"); });
  Key("a");
  s.Step([&] { s.t.rt.GetInput().KeyUp("Left Ctrl"); });
  Key("Backspace");
  EXPECT_EQ(field->text, "");
  s.Step([&] { s.t.rt.GetInput().Compose("にほ", 2); });
  EXPECT_EQ(field->text, "");
  // rfind from position 0 tests for a prefix, which leaves room for a caret after the pre-edit
  // text. The field's own text stays empty until the characters are committed.
  EXPECT_EQ(field->textComponent->text.rfind("にほ", 0), 0u);
  // Ending the composition and typing the result in the same step is how the commit arrives; the
  // pre-edit must not end up in the text as well.
  s.Step([&] {
    s.t.rt.GetInput().Compose("");
    s.t.rt.GetInput().TypeText("日本");
  });
  EXPECT_EQ(field->text, "日本");
}

}  // namespace
