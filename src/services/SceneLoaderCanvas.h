#pragma once
// The loading screen of the preloader: after `Delay` seconds of game time it loads
// `NextSceneNameBase` in the background and shows the load's progress, 0 to 1.
// The screen lives in the preloader scene and goes away with it.
#include <memory>
#include <string>

#include "engine/assets/SceneManager.h"
#include "engine/loop/Routine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/UiImage.h"

namespace Vantor::AppSDK {

class SceneLoaderCanvas : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<SceneLoaderCanvas>& t);

  /// Starts DelayedSceneSwitch on this component.
  void Initialize();
  /// Waits Delay seconds, then starts loading NextSceneNameBase; ends there.
  engine::Routine DelayedSceneSwitch();
  /// Shows the progress of the load once it has started.
  void Update() override;

  /// The bar's fill amount: 0 until loading starts, then the load's progress.
  float GetProgress() const { return _progress; }

  /// The image whose fill amount (0 to 1) shows the progress; may be empty.
  engine::Ref<engine::UiImage> ProgressBar;
  float Delay = 1;                              // = 1
  std::string NextSceneNameBase = "main_scene";  // = "main_scene"
  /// The scene load; empty until loading starts.
  std::shared_ptr<engine::AsyncOperation> LoadingOperation;

 private:
  float _progress = 0;
  bool _reportedFailure = false;
};

}  // namespace Vantor::AppSDK
