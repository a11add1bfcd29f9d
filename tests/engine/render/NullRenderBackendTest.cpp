/*
 * Checks the bookkeeping of the backend that draws nothing: which handles are valid, what it
 * counts per frame and in total, what it refuses, and which colour a target was last cleared to.
 * Draw calls go between BeginFrame and EndFrame, and the counts and pixels are read after the
 * frame has ended. The fixture makes its own log current so that refusals and skipped draws can be
 * counted by their text.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

class NullRenderBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetCurrent(&log_); }
  void TearDown() override { Log::SetCurrent(nullptr); }
  // Counts the matches instead of looking for one, since several checks are about an error being
  // reported exactly once.
  size_t ErrorsContaining(const char* fragment) {
    size_t n = 0;
    for (const auto& e : log_.Memory().Entries())
      if (e.level == LogLevel::Error && e.text.find(fragment) != std::string::npos) ++n;
    return n;
  }
  Log log_;
  NullRenderBackend backend_;
};

TEST_F(NullRenderBackendTest, StaleHandlesStayDeadWhenSlotsAreReused) {
  MeshHandle first = backend_.CreateMesh(Primitives::Cube());
  ASSERT_TRUE(first);
  backend_.DestroyMesh(first);
  backend_.DestroyMesh(first);  // twice: nothing happens
  // Made after the destroy, so it may take the slot the first mesh left. The old handle must stay
  // invalid all the same, or it would draw a mesh its holder never asked for.
  MeshHandle second = backend_.CreateMesh(Primitives::Sphere());
  EXPECT_TRUE(backend_.IsValid(second));
  EXPECT_FALSE(backend_.IsValid(first));
  EXPECT_NE(first, second);
  EXPECT_EQ(backend_.MeshCount(), 1u);

  // Drawing the stale handle is skipped and reported once, not every frame.
  DrawItem items[2];
  items[0].mesh = first;
  items[1].mesh = second;
  for (int frame = 0; frame < 3; ++frame) {
    backend_.BeginFrame(540, 960);
    backend_.DrawScene(SceneView{}, items, {});
    backend_.EndFrame();
    // Frame counts start again with each frame, so they stay at 1 and 1 here, while the totals
    // below add up over the three frames.
    EXPECT_EQ(backend_.FrameCounts().drawItems, 1);
    EXPECT_EQ(backend_.FrameCounts().skippedItems, 1);
  }
  EXPECT_EQ(ErrorsContaining("missing mesh"), 1u);
  EXPECT_EQ(backend_.TotalCounts().frames, 3);
  EXPECT_EQ(backend_.TotalCounts().drawItems, 3);
}

TEST_F(NullRenderBackendTest, BadResourcesAreRefusedWithAReason) {
  MeshData broken = Primitives::Cube();
  // The index points past the cube's vertices, and one extra index also leaves an incomplete last
  // triangle.
  broken.indices.push_back(99);
  EXPECT_FALSE(backend_.CreateMesh(broken));
  EXPECT_EQ(ErrorsContaining("CreateMesh"), 1u);
  // Four bytes are one RGBA pixel, while a 2 x 2 texture needs 16. The render texture after it
  // fails on its width of 0.
  const uint8_t pixel[4] = {};
  EXPECT_FALSE(backend_.CreateTexture(2, 2, pixel));
  EXPECT_FALSE(backend_.CreateRenderTexture(0, 10));
  // The text "CreateRenderTexture" does not contain "CreateTexture", so the two counts do not mix.
  EXPECT_EQ(ErrorsContaining("CreateTexture"), 1u);
  EXPECT_EQ(ErrorsContaining("CreateRenderTexture"), 1u);
}

TEST_F(NullRenderBackendTest, ReadPixelsGivesTheTargetsSizeAndLastClear) {
  RenderTextureHandle rt = backend_.CreateRenderTexture(8, 4);
  ASSERT_TRUE(rt);
  TextureHandle colour = backend_.RenderTextureColor(rt);
  EXPECT_TRUE(backend_.IsValid(colour));

  backend_.BeginFrame(20, 30);
  SceneView toTexture;
  toTexture.target = RenderTarget::Texture(rt);
  toTexture.clearColor = Color(0, 0, 0, 0);
  // No target is set, so this view goes to the window, which is what a view starts with.
  SceneView toWindow;
  toWindow.clearColor = Color(1, 0, 0, 1);
  backend_.DrawScene(toTexture, {}, {});
  backend_.DrawScene(toWindow, {}, {});
  SceneView keep;  // no clear: the window keeps its colour
  backend_.DrawScene(keep, {}, {});
  UiQuad preview;
  preview.texture = colour;
  backend_.DrawUi(RenderTarget::Window(), std::span(&preview, 1));
  backend_.EndFrame();

  Image window = backend_.ReadPixels(RenderTarget::Window());
  EXPECT_EQ(window.width, 20);
  EXPECT_EQ(window.height, 30);
  // The far corner of a 20 x 30 image. The window's size comes from BeginFrame, and its red from
  // the second pass, since the third one clears nothing.
  EXPECT_EQ(window.At(19, 29), (glm::u8vec4{255, 0, 0, 255}));
  Image texture = backend_.ReadPixels(RenderTarget::Texture(rt));
  EXPECT_EQ(texture.width, 8);
  EXPECT_EQ(texture.At(0, 0), (glm::u8vec4{0, 0, 0, 0}));
  EXPECT_EQ(backend_.FrameCounts().scenePasses, 3);
  EXPECT_EQ(backend_.FrameCounts().uiQuads, 1);

  // The colour texture belongs to the target: it goes with it, and not on its own.
  backend_.DestroyTexture(colour);
  EXPECT_TRUE(backend_.IsValid(colour));
  backend_.DestroyRenderTexture(rt);
  EXPECT_FALSE(backend_.IsValid(colour));
  // Reading a target that no longer exists gives an empty image.
  EXPECT_TRUE(backend_.ReadPixels(RenderTarget::Texture(rt)).Empty());
  EXPECT_EQ(backend_.TextureCount(), 0u);
}

}  // namespace
}  // namespace engine
