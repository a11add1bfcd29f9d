// A screen of text in a script never drawn before, and the same screen again: the
// first frame rasterises every glyph into the atlas and uploads it; the second finds
// them all cached, rasterises nothing and allocates nothing. Through the GL backend
// in a hidden window when a display exists (xvfb-run), else the null backend (the
// rasterising is the same; the uploads are not made).
//
// Goals: first frame under 8 ms; repeat frame 0 glyphs rasterised, 0 allocations;
// atlas texture memory within Font::ATLAS_BYTE_LIMIT.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/render/Font.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/gl/Window.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;

std::shared_ptr<const FontFace> Face(const char* file) {
  std::ifstream in(std::string(PALVO_ASSETS_DIR "/fonts/") + file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  return FontFace::FromMemory(std::move(bytes), file, error);
}

struct Stage {
  std::unique_ptr<Window> window;
  std::unique_ptr<RenderBackend> backend;
  std::shared_ptr<const FontFace> latin = Face("DejaVuSans.ttf");
  std::shared_ptr<const FontFace> cjk = Face("DroidSansFallbackFull.ttf");
  std::vector<UiQuad> quads;
  bool gl = false;

  Stage() {
    if (std::getenv("DISPLAY")) {
      WindowOptions options;
      options.hidden = true;
      window = Window::Create(options);
      if (window) backend = GlRenderBackend::Create(*window);
    }
    gl = backend != nullptr;
    if (!backend) backend = std::make_unique<NullRenderBackend>();
    quads.reserve(4096);
  }
  std::unique_ptr<Font> NewFont() {
    auto fallback = cjk;
    return Font::FromFace(latin, backend.get(), [fallback] { return std::vector<std::shared_ptr<const FontFace>>{fallback}; });
  }
};

Stage& TheStage() {
  static Stage stage;
  return stage;
}

// A screen's worth: a title, a few captions and buttons, two paragraphs: about 200
// distinct ideographs and kana at five sizes.
const char* const kScreen[] = {
    "本日のご褒美", "レベル 12 クリア", "最高記録：4520", "タップしてスタート", "設定",
    "音楽", "効果音", "振動", "報酬を三倍にする", "次のスキン",
    "私たちとパートナーは、広告の表示とゲームの改善のために端末のデータを使用します。同意は設定からいつでも取り消せます。",
    "村の家を雨の中で運び、火事には水を運び、岩を投げて敵の行進を止めよう。毎日新しい宝箱が待っています。",
};
const float kSizes[] = {96, 72, 56, 48, 40, 40, 40, 40, 56, 48, 40, 40};

void Draw(Stage& s, Font& font) {
  s.quads.clear();
  float y = 20;
  for (size_t i = 0; i < std::size(kScreen); ++i) {
    TextStyle style;
    style.pixelSize = kSizes[i];
    style.wrap = true;
    font.Layout(kScreen[i], {20, y, 1040, 400}, style, s.quads);
    y += kSizes[i] * 1.6f;
  }
  s.backend->BeginFrame(1080, 1920);
  s.backend->DrawUi(RenderTarget::Window(), s.quads);
  s.backend->EndFrame();
  s.backend->Finish();
}

void BM_TextScreenFirstDrawn(benchmark::State& state) {
  Stage& s = TheStage();
  uint64_t rasterised = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto font = s.NewFont();  // an empty atlas: every glyph is new
    state.ResumeTiming();
    Draw(s, *font);
    state.PauseTiming();
    rasterised = font->Stats().rasterised;
    bytes = font->Stats().textureBytes;
    font.reset();
    state.ResumeTiming();
  }
  state.counters["glyphs_rasterised"] = static_cast<double>(rasterised);
  state.counters["atlas_bytes"] = static_cast<double>(bytes);
  state.counters["atlas_limit"] = static_cast<double>(Font::ATLAS_BYTE_LIMIT);
  state.counters["gl"] = s.gl;
  state.SetLabel(s.gl ? "GL backend" : "null backend (no display)");
}
BENCHMARK(BM_TextScreenFirstDrawn)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same frame with every glyph cached: what drawing the screen costs by itself
// (under Xvfb the GL is a software rasteriser, and clearing and filling 1080x1920 is
// most of a frame).
void BM_TextScreenDrawnWarm(benchmark::State& state) {
  Stage& s = TheStage();
  auto font = s.NewFont();
  Draw(s, *font);
  for (auto _ : state) Draw(s, *font);
  state.SetLabel(s.gl ? "GL backend" : "null backend (no display)");
}
BENCHMARK(BM_TextScreenDrawnWarm)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TextScreenAgain(benchmark::State& state) {
  Stage& s = TheStage();
  auto font = s.NewFont();
  Draw(s, *font);  // warm: every glyph in the atlas
  const uint64_t before = font->Stats().rasterised;
  size_t allocations = 0;
  for (auto _ : state) {
    s.quads.clear();
    const size_t a0 = g_allocations.load();
    float y = 20;
    for (size_t i = 0; i < std::size(kScreen); ++i) {
      TextStyle style;
      style.pixelSize = kSizes[i];
      style.wrap = true;
      font->Layout(kScreen[i], {20, y, 1040, 400}, style, s.quads);
      y += kSizes[i] * 1.6f;
    }
    allocations += g_allocations.load() - a0;
    benchmark::DoNotOptimize(s.quads.data());
  }
  state.counters["glyphs_rasterised"] = static_cast<double>(font->Stats().rasterised - before);
  state.counters["layout_allocations"] = kCounting ? static_cast<double>(allocations) : -1;
  state.counters["quads"] = static_cast<double>(s.quads.size());
}
BENCHMARK(BM_TextScreenAgain)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
