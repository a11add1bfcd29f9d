#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>
#include <random>

#include "app/Autoplay.h"
#include "app/DriveProtocol.h"
#include "app/Recording.h"
#include "app/Session.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/gl/Window.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "gui/GuiAutomation.h"
#include "level/LevelBot.h"
#endif

namespace palvo {

namespace {

using Clock = std::chrono::steady_clock;

// A hitch (a dragged window, a breakpoint) must not turn into one huge step.
constexpr double kMaxWindowDelta = 0.1;

int Validate(Session& session) {
  engine::Runtime& rt = session.Runtime();
  rt.Assets().Require("scenes/" + session.StartScene(), "the start scene");
  auto errors = rt.Assets().ValidateAll();
  // Loading checks an image's header and chunks only; its pixels are decoded when it is
  // first drawn. Validation decodes every one, so a broken body shows here, not in play.
  for (const std::string& path : rt.Assets().ResourcePaths())
    if (path.ends_with(".png"))
      if (auto* sprite = rt.Assets().Load<engine::Sprite>(path); sprite && sprite->Pixels().Empty())
        errors.push_back({path, "", "its pixels cannot be decoded"});
  for (auto& e : errors) std::printf("%s\n", e.ToString().c_str());
  std::printf("%zu asset problem(s) in %s\n", errors.size(), rt.Assets().Root().string().c_str());
  return errors.empty() ? 0 : 1;
}

int Finish(Session& session) {
  const std::string& file = session.Options().screenshot;
  if (file.empty()) return 0;
  std::string error = session.Screenshot(file);
  if (!error.empty()) {
    std::fprintf(stderr, "palvo: no screenshot: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int Headless(Session& session) {
  const AppOptions& o = session.Options();
  int frames = o.frames < 0 ? 600 : o.frames;
  for (int i = 0; i < frames; ++i) session.Frame();
  std::printf("palvo: ran scene '%s' headless for %d frames (%.2f s of game time)\n", session.StartScene().c_str(),
              frames, frames * o.dt);
  std::fflush(stdout);  // now, not at exit: bench/run_all times start-up by this line
  return Finish(session);
}

int Drive(Session& session) {
  DriveProtocol drive(session);
  drive.SetScreenshotter([&session](const std::string& file) { return session.Screenshot(file); });
  return drive.Run(std::cin, std::cout);
}

// Window events in, as the platform layer takes them. Pointer positions are scaled from
// window pixels to the drawable's, which the UI and the renderer work in.
class WindowInput {
 public:
  WindowInput(engine::Window& window, Session& session, bool playerInput)
      : window_(window), session_(session), playerInput_(playerInput) {}

  void Pump() {
    window_.PollEvents([this](const engine::WindowEvent& e) { Handle(e); });
  }

 private:
  glm::vec2 ToDrawable(glm::vec2 p) const {
    const glm::vec2 w(window_.Size()), d(window_.DrawableSize());
    return w.x > 0 && w.y > 0 ? p * d / w : p;
  }

  void Handle(const engine::WindowEvent& e) {
    using T = engine::WindowEventType;
    engine::Runtime& rt = session_.Runtime();
    switch (e.type) {
      case T::Quit: session_.RequestQuit(); return;
      case T::Resized: session_.SetScreenSize(glm::vec2(window_.DrawableSize())); return;
      default: break;
    }
    // A drive script owns the input; the window only keeps its size and its close box.
    if (!playerInput_) return;
    auto& input = rt.GetInput();
    switch (e.type) {
      case T::FocusLost:
        input.FocusLost();
        session_.SendPause(true);
        break;
      case T::FocusGained: session_.SendPause(false); break;
      case T::PointerDown: input.PointerDown(e.pointerId, ToDrawable(e.position)); break;
      case T::PointerMove: input.PointerMove(e.pointerId, ToDrawable(e.position)); break;
      case T::PointerUp: input.PointerUp(e.pointerId, ToDrawable(e.position)); break;
      case T::KeyDown:
        if (!e.repeat) input.KeyDown(e.key);
        break;
      case T::KeyUp: input.KeyUp(e.key); break;
      case T::TextInput: input.TypeText(e.text); break;
      case T::TextEditing: input.Compose(e.text, e.cursor); break;
      default: break;
    }
  }

 public:
  // The input method is on only while a field wants text, so keys reach the game
  // unchanged the rest of the time.
  void SyncTextInput() {
    if (playerInput_) window_.SetTextInput(session_.Runtime().GetInput().TextInputWanted());
  }

 private:

  engine::Window& window_;
  Session& session_;
  bool playerInput_;
};

// Frame times (start of one frame to the start of the next) of the run's second half,
// when start-up has settled: the same stretch the floor program (bench/floor) reports.
void ReportFrameTimes(std::vector<double> frameMs) {
  const size_t frames = frameMs.size();
  frameMs.erase(frameMs.begin(), frameMs.begin() + static_cast<std::ptrdiff_t>(frames / 2));
  std::sort(frameMs.begin(), frameMs.end());
  const double median = frameMs[frameMs.size() / 2];
  const double p99 = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
  std::fprintf(stderr, "palvo: last frame on screen after %zu frames; the last %zu: median %.3f ms, p99 %.3f ms\n",
               frames, frameMs.size(), median, p99);
}

int Windowed(Session& session, engine::Window& window, Clock::time_point launched) {
  WindowInput events(window, session, true);
  const int limit = session.Options().frames;
  Clock::time_point last = Clock::now();
  int frames = 0;
  // A run of a set number of frames reports their times (bench/run_all reads them).
  std::vector<double> frameMs;
  if (limit > 0) frameMs.reserve(static_cast<size_t>(limit) + 1);
  while (!session.QuitRequested() && (limit < 0 || frames < limit)) {
    events.SyncTextInput();
    events.Pump();
    if (session.QuitRequested()) break;
    const Clock::time_point now = Clock::now();
    if (frames > 0) frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    const double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, kMaxWindowDelta);
    last = now;
    session.Frame(dt);  // the render step draws and presents
    if (++frames == 1)
      std::fprintf(stderr, "palvo: first frame on screen %.1f ms after start\n",
                   std::chrono::duration<double, std::milli>(Clock::now() - launched).count());
  }
  if (limit > 0 && frames > 0) {
    frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - last).count());
    ReportFrameTimes(frameMs);
  }
  return Finish(session);
}

#ifdef __EMSCRIPTEN__
// The page: the browser calls each frame (its animation frame), so nothing here may
// block. Everything the frames use lives on the heap for the life of the page.
struct WebPage {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<Session> session;
  std::unique_ptr<WindowInput> input;
  std::unique_ptr<DriveProtocol> drive;
  std::unique_ptr<LevelBot> bot;  // set while the page's script lets the bot steer
  Clock::time_point launched;
  Clock::time_point last;
  long long frames = 0;
  double workMs = 0;      // time spent inside frames, since the last stats read
  double intervalMs = 0;  // time between frames, since the last stats read
  long long sampled = 0;  // frames in the two sums above
  std::string answer;     // the last answer handed to the page's script
};
WebPage* g_page = nullptr;

void WebFrame() {
  WebPage& page = *g_page;
  page.input->Pump();
  const Clock::time_point start = Clock::now();
  const double dt = std::clamp(std::chrono::duration<double>(start - page.last).count(), 0.0, kMaxWindowDelta);
  if (page.frames > 0) page.intervalMs += std::chrono::duration<double, std::milli>(start - page.last).count();
  page.last = start;
  if (page.bot) page.bot->Step();
  page.session->Frame(dt);
  page.workMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (page.frames > 0) ++page.sampled;
  if (++page.frames == 1) {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - page.launched).count();
    std::fprintf(stderr, "palvo: first frame on screen %.0f ms after start\n", ms);
    EM_ASM({ if (Module.palvoFirstFrame) Module.palvoFirstFrame($0); }, ms);
  }
}

int RunPage(const AppOptions& options) {
  g_page = new WebPage();
  WebPage& page = *g_page;
  page.launched = Clock::now();
  // The canvas's size is the page's to choose (it fills a portrait screen); the
  // window follows it, and its resizes.
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  engine::WindowOptions wo;
  wo.width = std::max(static_cast<int>(cssWidth), 1);
  wo.height = std::max(static_cast<int>(cssHeight), 1);
  page.window = engine::Window::Create(wo);
  if (!page.window) {
    std::fprintf(stderr, "palvo: this browser gives no WebGL 2 context\n");
    return 1;
  }
  page.session = std::make_unique<Session>(options);
  engine::Window* w = page.window.get();
  page.session->SetScreenSize(glm::vec2(w->DrawableSize()));
  page.session->SetBackendFactory([w]() -> std::unique_ptr<engine::RenderBackend> {
    w->MakeCurrent();
    return engine::GlRenderBackend::Create(*w);
  });
  if (!page.session->Start()) return 1;
  if (!page.session->Runtime().GetModule<engine::RenderModule>()->DrawsPixels()) {
    std::fprintf(stderr, "palvo: the page has no working WebGL 2 renderer\n");
    return 1;
  }
  page.input = std::make_unique<WindowInput>(*w, *page.session, true);
  page.drive = std::make_unique<DriveProtocol>(*page.session);
  page.last = Clock::now();
  emscripten_set_main_loop(WebFrame, 0, false);
  return 0;
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// What the page's script may call (web/pre.js wraps them).
extern "C" {
/// One drive-protocol command (a JSON line); the answer stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* palvo_drive(const char* line) {
  if (!g_page || !g_page->drive) return R"({"error":"the game has not started"})";
  g_page->answer = g_page->drive->HandleLine(line ? line : "");
  return g_page->answer.c_str();
}
/// Lets the level bot steer (1) or lifts its finger (0), as autoplay does.
EMSCRIPTEN_KEEPALIVE void palvo_bot(int on) {
  if (!g_page) return;
  if (!on && g_page->bot) g_page->bot->Release();
  if (on && !g_page->bot) g_page->bot = std::make_unique<LevelBot>();
  if (!on) g_page->bot.reset();
}
/// Where a finger takes the level-end screen's plain way on (Continue, Retry...), in
/// canvas pixels, as "[x,y]"; "null" while no such button can be pressed.
EMSCRIPTEN_KEEPALIVE const char* palvo_plain_button() {
  engine::Button* button = engine::Runtime::CurrentOrNull() ? Vantor::Casual::SDK::PlainLevelEndButton() : nullptr;
  auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
  if (!g_page || !rect) return "null";
  const glm::vec2 at = rect->GetScreenCenter();
  g_page->answer = "[" + std::to_string(at.x) + "," + std::to_string(at.y) + "]";
  return g_page->answer.c_str();
}
/// Frames so far, and the mean work and interval of the frames since the last call.
EMSCRIPTEN_KEEPALIVE const char* palvo_frame_stats() {
  if (!g_page) return "{}";
  WebPage& p = *g_page;
  const double n = static_cast<double>(std::max(p.sampled, 1LL));
  char text[160];
  std::snprintf(text, sizeof text, R"({"frames":%lld,"sampled":%lld,"workMs":%.3f,"intervalMs":%.3f})", p.frames,
                p.sampled, p.workMs / n, p.intervalMs / n);
  p.workMs = p.intervalMs = 0;
  p.sampled = 0;
  p.answer = text;
  return p.answer.c_str();
}
}
#endif

int RunApp(const AppOptions& cliOptions) {
#ifdef __EMSCRIPTEN__
  return RunPage(cliOptions);
#endif
  const Clock::time_point launched = Clock::now();
  if (!cliOptions.replay.empty()) return RunReplay(cliOptions);
  AppOptions options = cliOptions;
  // A recorded run needs a seed it can name.
  if (!options.record.empty() && options.seed == 0) options.seed = std::random_device{}() | 1u;
  // The window outlives runs (a drive "restart" makes a new run in the same window);
  // each run gets its own backend on its context, so the window is made first and
  // goes last.
  std::unique_ptr<engine::Window> window;
  Session session(options);
  // After the session, so it is closed (its end line written) while the session lives.
  std::unique_ptr<Recorder> recorder;
  if (!options.record.empty() && !options.validateAssets) {
    std::string error;
    recorder = Recorder::Open(options.record, options.hashEvery, error);
    if (!recorder) {
      std::fprintf(stderr, "palvo: %s\n", error.c_str());
      return 1;
    }
    session.SetRecorder(recorder.get());
  }
  if (!options.headless && !options.validateAssets) {
    window = engine::Window::Create();
    if (!window) {
      std::fprintf(stderr, "palvo: no window could be opened; use --headless to run without one\n");
      return 1;
    }
    engine::Window* w = window.get();
    session.SetScreenSize(glm::vec2(w->DrawableSize()));
    // Linked shaders are kept beside the saved progress: the next start skips the compiler.
    session.SetBackendFactory([w, &session]() -> std::unique_ptr<engine::RenderBackend> {
      w->MakeCurrent();
      return engine::GlRenderBackend::Create(
          *w, session.Runtime().GetApplication().PersistentDataPath() / "shader_cache");
    });
  }

  if (!window) session.SetScreenSize(glm::vec2(static_cast<float>(options.width), static_cast<float>(options.height)));
  // A broken start scene is one of the things validation reports, so it goes on regardless.
  bool started = session.Start();
  if (options.validateAssets) return Validate(session);
  if (!started) return 1;
  if (auto* render = session.Runtime().GetModule<engine::RenderModule>(); window && !render->DrawsPixels()) {
    std::fprintf(stderr, "palvo: the window has no working OpenGL 3.3 renderer\n");
    return 1;
  }
  if (options.drive) {
    if (window) {
      auto events = std::make_shared<WindowInput>(*window, session, false);
      session.SetFrameHook([events] { events->Pump(); });
    }
    return Drive(session);
  }
  if (options.autoplay > 0) {
    if (window) {  // the bot plays; the window only shows it
      auto events = std::make_shared<WindowInput>(*window, session, false);
      session.SetFrameHook([events] { events->Pump(); });
    }
    Autoplay::Settings settings;
    settings.levels = options.autoplay;
    return Autoplay(session, settings).Run();
  }
  if (window) return Windowed(session, *window, launched);
  return Headless(session);
}

}  // namespace palvo
