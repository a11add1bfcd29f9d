#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <random>

#include "app/Autoplay.h"
#include "app/DriveProtocol.h"
#include "app/Recording.h"
#include "app/Session.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/render/RenderModule.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/gl/Window.h"

namespace palvo {

namespace {

using Clock = std::chrono::steady_clock;

// A hitch (a dragged window, a breakpoint) must not turn into one huge step.
constexpr double kMaxWindowDelta = 0.1;

int Validate(Session& session) {
  engine::Runtime& rt = session.Runtime();
  rt.Assets().Require("scenes/" + session.StartScene(), "the start scene");
  auto errors = rt.Assets().ValidateAll();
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

int Windowed(Session& session, engine::Window& window, Clock::time_point launched) {
  WindowInput events(window, session, true);
  const int limit = session.Options().frames;
  Clock::time_point last = Clock::now();
  int frames = 0;
  while (!session.QuitRequested() && (limit < 0 || frames < limit)) {
    events.SyncTextInput();
    events.Pump();
    if (session.QuitRequested()) break;
    const Clock::time_point now = Clock::now();
    const double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, kMaxWindowDelta);
    last = now;
    session.Frame(dt);  // the render step draws and presents
    if (++frames == 1)
      std::fprintf(stderr, "palvo: first frame on screen %.0f ms after start\n",
                   std::chrono::duration<double, std::milli>(Clock::now() - launched).count());
  }
  return Finish(session);
}

}  // namespace

int RunApp(const AppOptions& cliOptions) {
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
    session.SetBackendFactory([w]() -> std::unique_ptr<engine::RenderBackend> {
      w->MakeCurrent();
      return engine::GlRenderBackend::Create(*w);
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
