#pragma once
// One run of the game as the program holds it: the runtime with its modules
// installed and its start scene loaded. Restart ends the run and starts a new
// one on the same data directory, as relaunching the app does.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "app/App.h"
#include "engine/object/Runtime.h"

namespace palvo {

class Session {
 public:
  explicit Session(AppOptions options);
  ~Session();

  /// Makes the runtime and loads the start scene; false (with a message) when it cannot.
  bool Start();
  void Restart();
  engine::Runtime& Runtime() { return *runtime_; }
  const AppOptions& Options() const { return options_; }
  const std::string& StartScene() const { return startScene_; }

  /// One frame of the configured length.
  void Frame() { runtime_->Tick(options_.dt); }
  /// The screen in pixels (the window's, or the headless stand-in's).
  glm::vec2 ScreenSize() const { return screen_; }
  void SetScreenSize(glm::vec2 size) { screen_ = size; }
  /// A point in the 1080x1920 reference space (origin top left) in screen pixels.
  glm::vec2 FromReference(glm::vec2 p) const { return {p.x * screen_.x / 1080.f, p.y * screen_.y / 1920.f}; }

 private:
  AppOptions options_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::string startScene_;
  glm::vec2 screen_{540.f, 960.f};
};

}  // namespace palvo
