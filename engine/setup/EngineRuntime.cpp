/*
 * Attaches assets, scenes and animation to a Runtime, be it a plain one or an EngineRuntime under
 * construction.
 */
#include "engine/setup/EngineRuntime.h"

#include "engine/anim/AnimationModule.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"

namespace engine {

void InstallEngineCore(Runtime& runtime) {
  runtime.SetAssets(std::make_shared<AssetDatabase>(runtime, runtime.Options().assetsDir));
  runtime.SetScenes(std::make_shared<SceneManager>(runtime));
  InstallAnimation(runtime);
}

// The Runtime base is fully built before this body runs, so the install can call its members.
EngineRuntime::EngineRuntime(RuntimeOptions options) : Runtime(std::move(options)) { InstallEngineCore(*this); }

}  // namespace engine
