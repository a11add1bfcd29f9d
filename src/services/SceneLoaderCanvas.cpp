#include "services/SceneLoaderCanvas.h"

#include "engine/object/Runtime.h"
#include "engine/platform/Log.h"

namespace Vantor::AppSDK {

void SceneLoaderCanvas::Describe(engine::TypeBuilder<SceneLoaderCanvas>& t) {
  t.Base<engine::Behaviour>();
  t.Field("ProgressBar", &SceneLoaderCanvas::ProgressBar);
  t.Field("Delay", &SceneLoaderCanvas::Delay);
  t.Field("NextSceneNameBase", &SceneLoaderCanvas::NextSceneNameBase);
  t.Method("Initialize", &SceneLoaderCanvas::Initialize);
  t.Method("GetProgress", &SceneLoaderCanvas::GetProgress);
}

void SceneLoaderCanvas::Initialize() { StartRoutine(DelayedSceneSwitch()); }

engine::Routine SceneLoaderCanvas::DelayedSceneSwitch() {
  co_await engine::WaitForSeconds(Delay);
  LoadingOperation = engine::Runtime::Current().Scenes().LoadSceneAsync(NextSceneNameBase);
}

void SceneLoaderCanvas::Update() {
  if (!LoadingOperation) return;
  if (!LoadingOperation->isDone) {
    _progress = LoadingOperation->progress;
    if (engine::UiImage* bar = ProgressBar.Get()) bar->fillAmount = _progress;
    return;
  }
  // A finished load replaces this screen's scene in the same step, so a screen that
  // still sees its load done is looking at a load that failed: the bar must not
  // claim success, and the player should know why nothing happens.
  if (!_reportedFailure) {
    _reportedFailure = true;
    engine::Log::Error("SceneLoaderCanvas: the scene '" + NextSceneNameBase +
                       "' could not be loaded; the game stays on the loading screen");
  }
}

}  // namespace Vantor::AppSDK
