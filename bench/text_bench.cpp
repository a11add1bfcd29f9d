// A screen of text in a script never drawn before, and the same screen again: the
// first frame rasterises every glyph into the atlas and uploads it (one block per
// changed page and text); the second finds them all cached, rasterises nothing and
// allocates nothing. Through the GL backend in a hidden window when a display exists
// (xvfb-run: llvmpipe, software GL), else the null backend (the rasterising is the same;
// the uploads are not made).
//
// BM_TextScreenFirstFrame runs the first frame at the reference 1080x1920 and at the
// game's default window (540x960, texts at half size), each with the glyphs rasterised
// in the frame and with the screen warmed while it loaded, as the game's scenes do
// (LocalizationController warms its texts when it wakes).
//
// Goals: the first frame of a screen under 8 ms; repeat frame 0 glyphs rasterised,
// 0 allocations; atlas texture memory within Font::ATLAS_BYTE_LIMIT.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/FontCheck.h"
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

// The last Draw's parts: laying out (rasterising, uploading) and drawing, in wall time
// and in this thread's CPU time (the machines are shared: the wall time waits for a core).
double g_layoutSeconds = 0, g_drawSeconds = 0, g_layoutCpu = 0, g_drawCpu = 0;

double ThreadCpu() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The screen in a frame of 1080x1920 * `scale` pixels (0.5: the game's default window of
// 540x960, where the canvas draws its texts at half their reference size).
void Draw(Stage& s, Font& font, float scale = 1) {
  const double c0 = ThreadCpu();
  const auto t0 = std::chrono::steady_clock::now();
  s.quads.clear();
  float y = 20 * scale;
  for (size_t i = 0; i < std::size(kScreen); ++i) {
    TextStyle style;
    style.pixelSize = kSizes[i] * scale;
    style.wrap = true;
    font.Layout(kScreen[i], {20 * scale, y, 1040 * scale, 400 * scale}, style, s.quads);
    y += kSizes[i] * scale * 1.6f;
  }
  const auto t1 = std::chrono::steady_clock::now();
  const double c1 = ThreadCpu();
  s.backend->BeginFrame(static_cast<int>(1080 * scale), static_cast<int>(1920 * scale));
  s.backend->DrawUi(RenderTarget::Window(), s.quads);
  s.backend->EndFrame();
  s.backend->Finish();
  const auto t2 = std::chrono::steady_clock::now();
  g_layoutCpu = c1 - c0;
  g_drawCpu = ThreadCpu() - c1;
  g_layoutSeconds = std::chrono::duration<double>(t1 - t0).count();
  g_drawSeconds = std::chrono::duration<double>(t2 - t1).count();
}

// What a scene's loading does for the screens it brings (LocalizationController warms
// its texts when it wakes): every glyph rasterised and uploaded before the first frame.
void WarmScreen(Font& font, float scale) {
  for (size_t i = 0; i < std::size(kScreen); ++i) font.Warm(kScreen[i], kSizes[i] * scale);
}

// The first frame of the screen with a new, empty atlas. range(0): the frame's scale in
// percent of 1080x1920; range(1): 1 when the screen was warmed before its first frame.
void BM_TextScreenFirstFrame(benchmark::State& state) {
  Stage& s = TheStage();
  const float scale = static_cast<float>(state.range(0)) / 100.f;
  const bool warmed = state.range(1) != 0;
  uint64_t rasterised = 0, uploads = 0;
  size_t bytes = 0;
  double layout = 0, draw = 0, layoutCpu = 0, drawCpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto font = s.NewFont();  // an empty atlas: every glyph is new
    if (warmed) WarmScreen(*font, scale);
    const Font::AtlasStats before = font->Stats();
    state.ResumeTiming();
    Draw(s, *font, scale);
    state.PauseTiming();
    layout += g_layoutSeconds;
    draw += g_drawSeconds;
    layoutCpu += g_layoutCpu;
    drawCpu += g_drawCpu;
    rasterised = font->Stats().rasterised - before.rasterised;
    uploads = font->Stats().uploads - before.uploads;
    bytes = font->Stats().textureBytes;
    font.reset();
    state.ResumeTiming();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["frame_glyphs_rasterised"] = static_cast<double>(rasterised);
  state.counters["frame_uploads"] = static_cast<double>(uploads);
  state.counters["layout_ms"] = layout * 1000 / n;
  state.counters["draw_ms"] = draw * 1000 / n;
  state.counters["layout_cpu_ms"] = layoutCpu * 1000 / n;
  state.counters["draw_cpu_ms"] = drawCpu * 1000 / n;
  state.counters["atlas_bytes"] = static_cast<double>(bytes);
  state.counters["atlas_limit"] = static_cast<double>(Font::ATLAS_BYTE_LIMIT);
  state.counters["gl"] = s.gl;
  state.SetLabel(std::string(s.gl ? "GL backend" : "null backend (no display)") +
                 (warmed ? ", warmed while loading" : ", rasterised in the frame"));
}
BENCHMARK(BM_TextScreenFirstFrame)
    ->ArgNames({"scale_pct", "warmed"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({50, 0})
    ->Args({50, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The same frame with every glyph cached and its textures drawn before: what drawing
// the screen costs by itself (under Xvfb the GL is a software rasteriser, and clearing
// and filling 1080x1920 is most of a frame). range(0) as above.
void BM_TextScreenDrawnWarm(benchmark::State& state) {
  Stage& s = TheStage();
  const float scale = static_cast<float>(state.range(0)) / 100.f;
  auto font = s.NewFont();
  Draw(s, *font, scale);
  for (auto _ : state) Draw(s, *font, scale);
  state.SetLabel(s.gl ? "GL backend" : "null backend (no display)");
}
BENCHMARK(BM_TextScreenDrawnWarm)->ArgName("scale_pct")->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(20);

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

// Opening a shipped font: the checks that a font from outside passes before stb reads
// it (every table, every glyph's outline) and stb's own set-up. The CJK fallback, 4 MB
// and about 50000 glyphs, is opened the first time a text needs it.
// Goal: the fallback opens in under 2 ms of checking.
void BM_FontFaceOpen(benchmark::State& state) {
  const char* const files[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "HangulFallback.ttf",
                               "DroidSansFallbackFull.ttf"};
  const char* file = files[state.range(0)];
  std::ifstream in(std::string(PALVO_ASSETS_DIR "/fonts/") + file, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<uint8_t> copy = bytes;
    state.ResumeTiming();
    auto face = FontFace::FromMemory(std::move(copy), file, error);
    if (!face) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(face.get());
  }
  state.SetLabel(file);
}
BENCHMARK(BM_FontFaceOpen)->ArgName("font")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The kerning check alone (part of BM_FontFaceOpen): DejaVu kerns by GPOS classes, the
// fallbacks' GPOS tables are empty.
void BM_FontKerningCheck(benchmark::State& state) {
  const char* const files[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "HangulFallback.ttf",
                               "DroidSansFallbackFull.ttf"};
  const char* file = files[state.range(0)];
  std::ifstream in(std::string(PALVO_ASSETS_DIR "/fonts/") + file, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (auto _ : state) {
    std::string why = CheckKerning(bytes, 0);
    if (!why.empty()) state.SkipWithError(why.c_str());
    benchmark::DoNotOptimize(why);
  }
  state.SetLabel(file);
}
BENCHMARK(BM_FontKerningCheck)->ArgName("font")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
