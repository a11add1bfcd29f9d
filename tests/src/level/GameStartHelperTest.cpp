#include <gtest/gtest.h>

#include "level/GameStartHelper.h"
#include "support/UiTestScene.h"

namespace {

// The full-screen start area reports each press that lands on it, and only those.
TEST(GameStartHelperTest, APressOnTheAreaRaisesItsEvent) {
  palvo_test::UiTestScene s;
  engine::GameObject* canvas = s.Canvas();
  // The upper half of the screen (anchors count from the top).
  engine::GameObject* area = s.Element(canvas, "StartArea", {0, 0}, {0, 0}, {0, 0}, {1, 0.5f});
  area->AddComponent<engine::UiImage>()->color = {0, 0, 0, 0};
  auto* helper = area->AddComponent<Vantor::Casual::SDK::GameStartHelper>();
  int pressed = 0;
  helper->OnPressedEvent.AddListener([&] { ++pressed; });
  s.t.Frames(1);

  s.Tap({270, 200});
  EXPECT_EQ(pressed, 1);
  s.Tap({270, 800});
  EXPECT_EQ(pressed, 1) << "outside the area";
  area->SetActive(false);
  s.Tap({270, 200});
  EXPECT_EQ(pressed, 1) << "a hidden area takes no press";
}

}  // namespace
