#pragma once
// One run of the game as the program holds it: the runtime with its modules
// installed (physics, audio, UI, rendering; animation comes with every runtime) and
// its start scene loaded. Restart ends the run and starts a new one on the same data
// directory, as relaunching the app does.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "app/App.h"
#include "engine/object/Runtime.h"
#include "engine/render/RenderBackend.h"

namespace palvo {

class Recorder;

class Session {
 public:
  /// Makes the backend each run draws with; unset or returning null: the null backend,
  /// with an offscreen GL one made on demand for screenshots.
  using BackendFactory = std::function<std::unique_ptr<engine::RenderBackend>()>;

  explicit Session(AppOptions options);
  ~Session();

  /// Set before Start (the window program does).
  void SetBackendFactory(BackendFactory factory) { backendFactory_ = std::move(factory); }
  /// Runs before every frame (the window program pumps its events there).
  void SetFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }
  /// Runs after each run's runtime is made and before its start scene loads (on a
  /// restart too); a replay sets its clock there.
  void SetRunHook(std::function<void(engine::Runtime&)> hook) { runHook_ = std::move(hook); }
  /// Writes the session down from the next Start on (--record); not owned, and must
  /// outlive the session's frames.
  void SetRecorder(Recorder* recorder) { recorder_ = recorder; }
  Recorder* GetRecorder() const { return recorder_; }

  /// Makes the runtime and loads the start scene; false (with a message) when it cannot.
  bool Start();
  void Restart();
  engine::Runtime& Runtime() { return *runtime_; }
  const AppOptions& Options() const { return options_; }
  const std::string& StartScene() const { return startScene_; }

  /// One frame of the configured length.
  void Frame() { Frame(options_.dt); }
  /// One frame of `dt` seconds (the window's real time).
  void Frame(double dt);
  /// Frames this session has run, across restarts (the first frame is 1).
  uint64_t FrameIndex() const { return frameIndex_; }
  /// Seconds of frame time this session has run, across restarts.
  double Elapsed() const { return elapsed_; }
  /// The app was paused (lost focus) or resumed: the components are told.
  void SendPause(bool paused);
  /// The screen in pixels (the window's drawable, or the headless stand-in's).
  glm::vec2 ScreenSize() const { return screen_; }
  /// Also tells the renderer and the UI.
  void SetScreenSize(glm::vec2 size);
  /// A point in the 1080x1920 reference space (origin top left) in screen pixels.
  glm::vec2 FromReference(glm::vec2 p) const { return {p.x * screen_.x / 1080.f, p.y * screen_.y / 1920.f}; }

  /// Draws the current state and writes it as a PNG; empty on success, else why not.
  std::string Screenshot(const std::string& file);

  /// The window was closed (or the program asked to end).
  void RequestQuit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

 private:
  AppOptions options_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::string startScene_;
  glm::vec2 screen_{540.f, 960.f};
  BackendFactory backendFactory_;
  std::function<void()> frameHook_;
  std::function<void(engine::Runtime&)> runHook_;
  Recorder* recorder_ = nullptr;
  uint64_t frameIndex_ = 0;
  double elapsed_ = 0;
  bool quit_ = false;
};

}  // namespace palvo
