#pragma once
// Scene loading: by name from assets/scenes. A load replaces the loaded scenes
// at the end of a frame and keeps the persistent scene. The asynchronous form
// reads the file on one frame and switches on a later one, reporting progress.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Runtime.h"

namespace engine {

class Runtime;
class Scene;

class AsyncOperation {
 public:
  float progress = 0;   // 0.9 once read and waiting for activation, 1 when done
  bool isDone = false;
  /// While false the read scene waits, as a loading screen may ask.
  bool allowSceneActivation = true;
};

class SceneManager final : public SceneSwitch {
 public:
  explicit SceneManager(Runtime& runtime) : runtime_(runtime) {}
  ~SceneManager() override;

  /// Replaces the loaded scenes at the end of this frame.
  void LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  /// Loads at once (start-up and tests); false when the scene cannot be read.
  bool LoadSceneNow(const std::string& name);

  Scene* GetActiveScene();
  /// Called with each scene once it is live.
  void AddSceneLoadedListener(std::function<void(Scene&)> fn) { loaded_.push_back(std::move(fn)); }

 private:
  struct Pending {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    Scene* staged = nullptr;
    bool failed = false;
  };
  /// Reads requested scenes, or switches to ones read on an earlier frame.
  void EndOfFrame() override;
  void SwitchTo(Scene& staged);

  Runtime& runtime_;
  std::vector<Pending> pending_;
  std::vector<std::function<void(Scene&)>> loaded_;
};

}  // namespace engine
