// One portrait frame through the GL backend off screen: ~150 lit meshes, 80 UI quads
// and 200 text glyphs at 540x960. The goal is under 16 ms per frame (median) on Mesa's
// llvmpipe software renderer. Needs a display (xvfb-run); skipped without one.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Font.h"
#include "engine/render/Primitives.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/gl/Window.h"

namespace {

using namespace engine;

struct Stage {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderBackend> backend;
  std::unique_ptr<Font> font;
  std::vector<DrawItem> items;
  std::vector<UiQuad> panel;
  SceneView view;
};

Stage* MakeStage() {
  if (!std::getenv("DISPLAY")) return nullptr;
  auto stage = std::make_unique<Stage>();
  WindowOptions options;
  options.hidden = true;
  stage->window = Window::Create(options);
  if (!stage->window) return nullptr;
  stage->backend = GlRenderBackend::Create(*stage->window);
  if (!stage->backend) return nullptr;
  stage->font = Font::Load(PALVO_ASSETS_DIR "/fonts/DejaVuSans.ttf", stage->backend.get());
  if (!stage->font) return nullptr;

  std::vector<MeshHandle> meshes;
  for (auto type : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule,
                    PrimitiveType::Cylinder, PrimitiveType::Cone})
    meshes.push_back(stage->backend->CreateMesh(Primitives::Create(type)));
  // A level's worth of props on a ground plane, receding into the fog.
  DrawItem ground;
  ground.mesh = stage->backend->CreateMesh(Primitives::Plane());
  ground.model = glm::scale(glm::mat4(1), glm::vec3(4, 1, 4));
  ground.color = {0.4f, 0.7f, 0.3f, 1};
  stage->items.push_back(ground);
  // Fifteen rows of ten, each row spread across what the camera sees at its depth, so
  // every mesh is on screen and none is saved by being out of view.
  const float halfWidthPerDepth = std::tan(glm::radians(30.0f)) * 540.0f / 960.0f;
  for (int i = 0; i < 149; ++i) {
    DrawItem item;
    item.mesh = meshes[static_cast<size_t>(i) % meshes.size()];
    int row = i / 10, column = i % 10;
    float z = -2 - static_cast<float>(row) * 2.2f;
    float halfWidth = halfWidthPerDepth * (10 - z) * 0.85f;
    float x = -halfWidth + static_cast<float>(column) * (2 * halfWidth / 9);
    item.model = glm::rotate(glm::translate(glm::mat4(1), glm::vec3(x, 0.5f, z)),
                             static_cast<float>(i) * 0.3f, glm::vec3(0, 1, 0));
    item.color = {0.5f + 0.03f * static_cast<float>(column), 0.4f, 0.3f, 1};
    stage->items.push_back(item);
  }
  SceneView& view = stage->view;
  view.clearColor = Color(0.5f, 0.7f, 0.9f, 1);
  view.view = glm::lookAt(glm::vec3(0, 8, 10), glm::vec3(0, 0, -8), glm::vec3(0, 1, 0));
  view.projection = glm::perspective(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 100.0f);
  view.light.direction = glm::normalize(glm::vec3(-0.4f, -1, -0.2f));
  view.fog.enabled = true;
  view.fog.color = *view.clearColor;
  view.fog.start = 10;
  view.fog.end = 45;

  const std::vector<uint8_t> sprite(16 * 16 * 4, 255);
  TextureHandle white = stage->backend->CreateTexture(16, 16, sprite);
  for (int i = 0; i < 80; ++i) {
    UiQuad q;
    q.rect = {static_cast<float>(i % 8) * 66 + 6, static_cast<float>(i / 8) * 90 + 20, 60, 60};
    q.color = {1, 1, 1, 0.6f};
    q.texture = i % 2 ? white : TextureHandle{};
    stage->panel.push_back(q);
  }
  return stage.release();  // lives for the whole program
}

Stage* TheStage() {
  static Stage* stage = MakeStage();
  return stage;
}

void BM_PortraitFrame(benchmark::State& state) {
  Stage* stage = TheStage();
  if (!stage) {
    state.SkipWithError("no display or no GL 3.3 context");
    return;
  }
  RenderBackend& backend = *stage->backend;
  // 200 glyphs: eight lines of twenty-five.
  const std::string line = "Coins:1234/Level:56*Score";
  std::vector<UiQuad> ui;
  ui.reserve(400);
  size_t glyphs = 0;
  for (auto _ : state) {
    ui.assign(stage->panel.begin(), stage->panel.end());
    TextStyle style;
    style.pixelSize = 28;
    for (int l = 0; l < 8; ++l)
      stage->font->Layout(line, {20, 740 + static_cast<float>(l) * 26, 500, 26}, style, ui);
    glyphs = ui.size() - stage->panel.size();
    backend.BeginFrame(540, 960);
    int parts = static_cast<int>(state.range(0));
    if (parts & 1) backend.DrawScene(stage->view, stage->items, {});
    else backend.DrawScene(stage->view, {}, {});
    if (parts & 2) backend.DrawUi(RenderTarget::Window(), ui);
    backend.EndFrame();
    backend.Finish();
  }
  state.counters["meshes"] = static_cast<double>(stage->items.size());
  state.counters["glyphs"] = static_cast<double>(glyphs);
}
// parts: 3 is the whole frame; 0 (clear only), 1 (scene only) and 2 (UI only) show where it goes.
BENCHMARK(BM_PortraitFrame)->ArgName("parts")->Arg(3)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
