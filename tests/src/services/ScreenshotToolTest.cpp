// The screenshot tool draws through the real GL backend into a hidden window; the
// drawing part needs a display (run under xvfb-run) and is skipped without one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/gl/Window.h"
#include "engine/setup/StandardModules.h"
#include "services/VantorAlphaScreenshot.h"
#include "src/services/ServicesTestSupport.h"
#include "support/HiddenWindow.h"

namespace {

using Vantor::AppSDK::Dev::VantorAlphaScreenshot;

// While nothing has to be capped, each side is multiplied by the upscale: 1000 x 4 gives 4000. The
// cap must therefore leave room for at least 4000 x 4000 = 16,000,000 pixels.
TEST(ScreenshotToolTest, TheShotSizeIsBoundedAndKeepsItsShape) {
  int w = 0, h = 0;
  VantorAlphaScreenshot::ShotSize(1000, 1000, 4, w, h);
  EXPECT_EQ(w, 4000);
  EXPECT_EQ(h, 4000);
  // Uncapped, this would be 400000 x 200000, or 80 billion pixels. Both sides have to shrink
  // together, so the 2:1 ratio holds to within the 0.01 left for whole-pixel rounding. The cast
  // comes before the multiplication so that the area is not computed in int.
  VantorAlphaScreenshot::ShotSize(100000, 50000, 4, w, h);
  EXPECT_LE(static_cast<long long>(w) * h, VantorAlphaScreenshot::MAX_PIXELS);
  EXPECT_NEAR(static_cast<double>(w) / h, 2.0, 0.01);
  // Zero or negative input ends at one pixel a side, not at an empty image.
  VantorAlphaScreenshot::ShotSize(-5, 0, -1, w, h);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
}

TEST(ScreenshotToolTest, ACameraRendersAtItsOwnSizeOnATransparentBackgroundIntoUniquelyNamedFiles) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  palvo_test::TempDir data("shot");
  palvo_test::TestRuntime t(palvo_test::OnData(data.path(), PALVO_ASSETS_DIR));
  std::shared_ptr<engine::Window> window = palvo_test::HiddenWindow();
  if (!window) GTEST_SKIP() << "no window with a GL 3.3 context";
  // The module keeps the window until its backend is gone.
  engine::InstallRender(t.rt, nullptr).SetBackend(engine::GlRenderBackend::Create(*window), window, false);
  t.rt.CreateScene("shot", true);
  engine::GameObject* cam = t.rt.CreateGameObject("Camera");
  // Alpha is 1 here, so the zero alpha expected in the corner has to come from the shot and not
  // from the camera's own color.
  cam->AddComponent<engine::Camera>()->backgroundColor = {0.2f, 0.4f, 0.8f, 1};
  cam->transform().SetPosition({0, 0, -5});
  auto* tool = cam->AddComponent<VantorAlphaScreenshot>();
  tool->Width = 80;
  tool->Height = 40;
  tool->UpScale = 2;
  engine::GameObject* cube = t.rt.CreateGameObject("Cube");
  cube->AddComponent<engine::MeshRenderer>();
  t.Frames(1);

  // 80 x 40 at UpScale 2 gives 160 x 80, which makes (80, 40) the center pixel, in line with the
  // cube.
  engine::Image image = tool->Screenshot();
  ASSERT_EQ(image.width, 160);
  ASSERT_EQ(image.height, 80);
  EXPECT_EQ(image.At(2, 2).a, 0) << "the background is fully transparent";
  EXPECT_EQ(image.At(80, 40).a, 255) << "the cube in the middle is opaque";

  // Declarators are evaluated left to right, so the first shot is saved before the second picks
  // its name.
  const std::string first = tool->SaveScreenshot(), second = tool->SaveScreenshot();
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, second) << "two shots in one second get their own names";
  EXPECT_EQ(std::filesystem::path(first).parent_path(), data.path() / "Screenshots");
  auto saved = engine::Image::Load(second);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->width, 160);
}

}  // namespace
