/*
 * Runs the render module inside a runtime and checks what reaches the backend: when frames are
 * drawn, in which order, and what happens when the backend is replaced. Most tests use a scene
 * whose recording backend keeps the passes and UI quads of the last frame, so each follows the
 * pattern of changing something, running a frame and reading the record. The first test starts
 * without that helper, to see a headless module refuse a capture and then obtain a backend for it.
 * The last one uses the real assets, since text needs a font.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextMesh.h"
#include "engine/setup/StandardModules.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "support/RenderTestScene.h"

namespace {

using namespace engine;
using palvo_test::RecordingRenderBackend;
using palvo_test::RenderTestScene;

RuntimeOptions RealAssets() {
  RuntimeOptions o;
  o.assetsDir = PALVO_ASSETS_DIR;
  return o;
}

TEST(RenderModuleTest, AHeadlessRunDrawsNothingUntilACaptureAsksAndRefusesWithoutARenderer) {
  palvo_test::TestRuntime t;
  // Installed directly, not through the scene helper, so the module starts with its null backend.
  RenderModule& render = InstallRender(t.rt);
  t.rt.CreateGameObject("Main")->AddComponent<Camera>();
  t.rt.CreateGameObject("Box")->AddComponent<MeshRenderer>();
  t.Frames(5);
  auto* null = dynamic_cast<NullRenderBackend*>(&render.Backend());
  ASSERT_NE(null, nullptr);
  EXPECT_FALSE(render.DrawsPixels());
  EXPECT_EQ(null->TotalCounts().frames, 0) << "no draw lists headless";

  // The process id keeps test runs going on at the same time from using each other's file.
  const auto file = std::filesystem::temp_directory_path() / ("palvo_capture_" + std::to_string(::getpid()) + ".png");
  // Capture returns its error as text, and a refused one must leave no file either.
  EXPECT_NE(render.Capture(file.string()), "");
  EXPECT_TRUE(t.Logged(LogLevel::Error, "screenshot"));
  EXPECT_FALSE(std::filesystem::exists(file));

  // With a way to draw off screen, the capture switches to it and draws the frame there.
  RecordingRenderBackend* recorder = nullptr;
  render.SetOffscreenFactory([&recorder](RenderModule& m) {
    auto backend = std::make_unique<RecordingRenderBackend>();
    // The module takes ownership in the next line, so the plain pointer is taken first. It is
    // valid only as long as the module keeps this backend.
    recorder = backend.get();
    m.SetBackend(std::move(backend), nullptr, false);
  });
  EXPECT_EQ(render.Capture(file.string()), "");
  ASSERT_NE(recorder, nullptr);
  // One camera gives one pass, and the one box gives one item in it.
  EXPECT_EQ(recorder->passes.size(), 1u);
  EXPECT_EQ(recorder->passes[0].items.size(), 1u);
  std::optional<Image> png = Image::Load(file.string());
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 540);
  EXPECT_EQ(png->height, 960);
  std::filesystem::remove(file);
  t.Frames(3);
  // The one frame is the capture's own; the three run after it add none, although the module now
  // has a backend that can draw.
  EXPECT_EQ(recorder->inner.TotalCounts().frames, 1) << "still headless: frames draw only when captured";
}

// Renderers stay in the order they woke in as others among them are destroyed, in
// twos, then one whose place the first closing-up moved, with another added after.
TEST(RenderModuleTest, DestroyedRenderersLeaveTheOthersDrawnInTheirOrder) {
  RenderTestScene s;
  s.AddCamera("Main");
  std::vector<GameObject*> boxes;
  for (int i = 0; i < 5; ++i) {
    // Each box stands at an x equal to its number, so the x of a drawn item tells which box it is.
    boxes.push_back(s.Object("Box" + std::to_string(i), {static_cast<float>(i), 0, 0}));
    boxes.back()->AddComponent<MeshRenderer>();
  }
  auto drawn = [&] {
    s.t.Frames(1);
    std::vector<int> xs;
    // Returns an empty list when there is not exactly one pass, so the comparison fails with a
    // readable difference instead of reading a pass that is not there.
    if (s.Recorder().passes.size() != 1u) return xs;
    for (const DrawItem& item : s.Recorder().passes[0].items) xs.push_back(static_cast<int>(item.model[3].x));
    return xs;
  };
  EXPECT_EQ(drawn(), (std::vector<int>{0, 1, 2, 3, 4}));
  s.t.rt.DestroyImmediate(boxes[1]);
  // Only the component goes here, while the line before destroys a whole object: both ways must
  // take the renderer out. No frame runs between the two, so the module has to cope with two gaps
  // at once.
  s.t.rt.DestroyImmediate(boxes[3]->GetComponent<MeshRenderer>());
  EXPECT_EQ(drawn(), (std::vector<int>{0, 2, 4}));
  s.t.rt.DestroyImmediate(boxes[4]);
  // Added before the next frame, while the gap left by the fourth box may still be open. The new
  // renderer must come last and not slip into the free place.
  s.Object("Box5", {5, 0, 0})->AddComponent<MeshRenderer>();
  EXPECT_EQ(drawn(), (std::vector<int>{0, 2, 5}));
  s.t.rt.DestroyImmediate(boxes[0]);
  s.t.rt.DestroyImmediate(boxes[2]);
  EXPECT_EQ(drawn(), (std::vector<int>{5}));
}

TEST(RenderModuleTest, TheBuzzMarkShowsForAMomentAfterAHapticPulse) {
  RenderTestScene s;
  s.t.Frames(1);
  EXPECT_FALSE(s.render->LastFrame().buzz);
  s.t.rt.GetHaptics().Play(HapticKind::LightImpact);
  s.t.Frames(1);
  EXPECT_TRUE(s.render->LastFrame().buzz);
  ASSERT_EQ(s.Recorder().ui.size(), 3u);
  // The frame is 540 wide, so the mark must begin beyond x 432.
  for (const UiQuad& q : s.Recorder().ui) EXPECT_GT(q.rect.x, 540 * 0.8f) << "in the top-right corner";
  s.t.Seconds(0.1);
  EXPECT_TRUE(s.render->LastFrame().buzz);
  // Together with the check before it, this places the end of the mark between 0.1 and 0.2 s after
  // the pulse, give or take a frame.
  s.t.Seconds(0.1);
  EXPECT_FALSE(s.render->LastFrame().buzz);
  EXPECT_TRUE(s.Recorder().ui.empty());
}

TEST(RenderModuleTest, ANewBackendRemakesRenderTexturesAndRepointsTheImagesShowingThem) {
  RenderTestScene s;
  RenderTexture* preview = s.render->CreateRenderTexture(32, 32);
  GameObject* canvas = s.Object("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* shown = s.Object("Preview");
  shown->transform().SetParent(&canvas->transform(), false);
  shown->AddComponent<RectTransform>();
  auto* image = shown->AddComponent<RawImage>();
  // The image holds a plain texture handle, which means something only to the backend that made
  // it. That is why a change of backend has to write a new one here.
  image->texture = preview->ColorTexture();
  s.t.Frames(1);
  ASSERT_EQ(s.Recorder().ui.size(), 1u);
  EXPECT_EQ(s.Recorder().ui[0].texture, image->texture);

  auto fresh = std::make_unique<RecordingRenderBackend>();
  // Without this extra texture the new backend could give the render texture the same handle as
  // the old one did, and the test would pass even if nothing had been repointed.
  fresh->CreateTexture(1, 1, std::vector<uint8_t>(4, 0));  // so handles of the two backends differ
  RecordingRenderBackend* next = fresh.get();
  s.render->SetBackend(std::move(fresh), nullptr, true);
  // The helper still points at the backend just replaced, so it has to be given the new one before
  // the next use of the recorder.
  s.recorder = next;
  // Checked before any frame runs, so SetBackend itself must have updated the image.
  EXPECT_EQ(image->texture, preview->ColorTexture());
  EXPECT_TRUE(next->IsValid(image->texture));
  s.t.Frames(1);
  ASSERT_EQ(next->ui.size(), 1u);
  EXPECT_TRUE(next->IsValid(next->ui[0].texture));
}

TEST(RenderModuleTest, TextMeshLaysItsGlyphsOutAboutTheObjectFacingTheCamera) {
  RenderTestScene s(RealAssets());
  s.AddCamera("Main");
  GameObject* sign = s.Object("Sign", {2, 1, 0});
  auto* text = sign->AddComponent<TextMesh>();
  text->text = "HI";
  text->fontSize = 20;
  text->characterSize = 1;  // 0.1 units a pixel: an em of 2 units
  s.t.Frames(1);
  const auto& items = s.Recorder().passes.at(0).items;
  // One quad for each letter.
  ASSERT_EQ(items.size(), 2u);
  glm::vec2 lo(1e9f), hi(-1e9f);  // the block's bounds
  for (const DrawItem& g : items) {
    EXPECT_TRUE(s.Recorder().IsValid(g.texture)) << "the font atlas";
    EXPECT_TRUE(g.transparent);
    EXPECT_FALSE(g.lit);
    EXPECT_FALSE(g.cullBack);
    EXPECT_GT(g.uvScale.x, 0);
    // The glyph quads are not turned, so the matrix can be read directly: the last column is the
    // centre, and the diagonal holds the width and height.
    const glm::vec2 c(g.model[3]), half(g.model[0].x / 2, g.model[1].y / 2);
    lo = glm::min(lo, c - half);
    hi = glm::max(hi, c + half);
  }
  EXPECT_NEAR((lo.x + hi.x) / 2, 2, 0.1f) << "MiddleCenter centres the line on the object";
  // Looser than the horizontal check, because capitals do not fill the height of a line evenly
  // above and below its middle.
  EXPECT_NEAR((lo.y + hi.y) / 2, 1, 0.3f);
  EXPECT_LT(items[0].model[3].x, items[1].model[3].x) << "reads along +X";
  EXPECT_NEAR(items[0].model[1].y, items[1].model[1].y, 1e-4f) << "capitals of one height";
  // Capitals take up more than half of the 2 unit em, so this confirms the scale from font pixels
  // to world units.
  EXPECT_GT(items[0].model[1].y, 1.f);

  text->text = "HI!";
  s.t.Frames(1);
  EXPECT_EQ(s.Recorder().passes.at(0).items.size(), 3u) << "a changed text is laid out again";
}

}  // namespace
