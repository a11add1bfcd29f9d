// Building the frame's UI draw list for one canvas of 80 elements — sliced panels,
// icons, a radial fill, buttons — and 200 glyphs of text, with textures from a null
// backend. Goal: a median well under 100 us. The median of 9 repetitions is printed,
// for a frame where no text changed and one where the coin counter did.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/render/BackendUiResources.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/setup/EngineRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

GameObject* Element(Runtime& rt, GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                    glm::vec2 anchor = {0.5f, 0.5f}) {
  GameObject* go = rt.CreateGameObject(name);
  go->transform().SetParent(&parent->transform(), false);
  auto* r = go->AddComponent<RectTransform>();
  r->anchorMin = r->anchorMax = anchor;
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  return go;
}

UiImage* Image(GameObject* go, Sprite* sprite, ImageType type = ImageType::Simple) {
  auto* image = go->AddComponent<UiImage>();
  image->sprite = sprite;
  image->type = type;
  return image;
}

// A HUD and a window: 8 rows of a sliced panel with an icon, a button (sliced image
// and label) and two small marks, plus a header, a progress ring and their texts.
int BuildScene(Runtime& rt) {
  AssetDatabase& db = rt.Assets();
  Sprite* panel = db.Load<Sprite>("sprites/panel");
  Sprite* button = db.Load<Sprite>("sprites/button");
  Sprite* coin = db.Load<Sprite>("sprites/coin");
  Sprite* star = db.Load<Sprite>("sprites/star");
  GameObject* canvas = rt.CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  int elements = 0;
  GameObject* window = Element(rt, canvas, "Window", {0, 0}, {900, 1500});
  window->AddComponent<CanvasGroup>()->alpha = 0.95f;
  Image(window, panel, ImageType::Sliced);
  GameObject* header = Element(rt, window, "Header", {0, -650}, {800, 120});
  Image(header, panel, ImageType::Sliced)->color = {0.2f, 0.5f, 0.9f, 1};
  auto* title = Element(rt, header, "Title", {0, 0}, {760, 100})->AddComponent<Text>();
  title->text = "DAILY REWARDS AND SKINS";  // 23
  title->fontSize = 56;
  title->alignment = TextAnchor::MiddleCenter;
  auto* note = Element(rt, window, "Note", {0, 680}, {800, 100})->AddComponent<Text>();
  note->text = "Come back tomorrow for more free coins!";  // 33
  note->fontSize = 40;
  note->alignment = TextAnchor::MiddleCenter;
  GameObject* ring = Element(rt, window, "Countdown", {0, 560}, {240, 240});
  auto* fill = Image(ring, coin, ImageType::Filled);
  fill->fillMethod = FillMethod::Radial360;
  fill->fillAmount = 0.62f;
  elements += 6;
  for (int row = 0; row < 8; ++row) {
    const float y = -500 + 130.f * static_cast<float>(row);
    GameObject* r = Element(rt, window, "Row" + std::to_string(row), {0, y}, {820, 120});
    Image(r, panel, ImageType::Sliced)->color = {0.95f, 0.95f, 1, 1};
    Image(Element(rt, r, "Icon", {-350, 0}, {90, 90}), coin);
    auto* label = Element(rt, r, "Label", {-80, 0}, {400, 90})->AddComponent<Text>();
    label->text = "Day " + std::to_string(row + 1) + ": 150 coins";  // about 17
    label->fontSize = 40;
    label->alignment = TextAnchor::MiddleLeft;
    GameObject* b = Element(rt, r, "Claim", {300, 0}, {180, 90});
    Image(b, button, ImageType::Sliced)->color = {0.3f, 0.8f, 0.4f, 1};
    b->AddComponent<Button>();
    auto* caption = Element(rt, b, "Caption", {0, 0}, {170, 80})->AddComponent<Text>();
    caption->text = "CLAIM";
    caption->fontSize = 36;
    caption->alignment = TextAnchor::MiddleCenter;
    Image(Element(rt, r, "Star1", {160, -30}, {30, 30}), star);
    Image(Element(rt, r, "Star2", {160, 30}, {30, 30}), star);
    elements += 8;
  }
  // Top bar of the HUD.
  auto* coins = Element(rt, canvas, "CoinsCount", {-150, 60}, {240, 80}, {1, 0})->AddComponent<Text>();
  coins->text = "12345";
  coins->fontSize = 60;
  elements += 1;
  for (int i = 0; i < 9; ++i) {
    Image(Element(rt, canvas, "Hud" + std::to_string(i), {80.f + 90.f * static_cast<float>(i), 60}, {80, 80},
                  {0, 0}),
          i % 2 ? star : coin);
    ++elements;
  }
  return elements;
}

// state.range(0): 1 when the coin counter's text changes every frame, which lays it out
// again; 0 when every text stays as it was (their layouts are reused).
void BM_BuildDrawList(benchmark::State& state) {
  RuntimeOptions options;
  options.assetsDir = PALVO_ASSETS_DIR;
  options.seed = 1;
  EngineRuntime rt(options);
  UiSystem& ui = InstallUi(rt);
  NullRenderBackend backend;
  BackendUiResources resources(backend);
  ui.SetResources(&resources);
  const int elements = BuildScene(rt);
  rt.Tick(1.0 / 60);
  std::vector<UiQuad> quads;
  ui.BuildDrawList(540, 960, quads);  // uploads the sprites and bakes the atlases once
  size_t glyphs = 0;
  for (const Text* t : FindObjectsOfType<Text>())
    for (char c : t->text) glyphs += c != ' ';
  Text* counter = nullptr;
  for (Text* t : FindObjectsOfType<Text>())
    if (t->gameObject().name() == "CoinsCount") counter = t;
  int coinsShown = 12345;
  for (auto _ : state) {
    if (state.range(0)) counter->text = std::to_string(++coinsShown);
    ui.BuildDrawList(540, 960, quads);
    benchmark::DoNotOptimize(quads.data());
  }
  state.counters["elements"] = elements;
  state.counters["glyphs"] = static_cast<double>(glyphs);
  state.counters["quads"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_BuildDrawList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
