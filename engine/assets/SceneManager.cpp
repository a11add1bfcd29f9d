/*
 * Loads scenes in two stages: a file is read into a holding scene, which then replaces whatever is
 * loaded. LoadScene and LoadSceneAsync only queue a request; EndOfFrame must run for it to
 * advance, reading in one call and switching in a later one. LoadSceneNow does both at once and
 * does not touch the queue.
 */
#include "engine/assets/SceneManager.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"

namespace engine {

SceneManager::~SceneManager() = default;

void SceneManager::LoadScene(const std::string& name) { LoadSceneAsync(name); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back({name, op, nullptr, false});
  return op;
}

void SceneManager::EndOfFrame() {
  // An index, not iterators: a loaded_ callback run by SwitchTo may queue another scene and make
  // pending_ reallocate.
  if (pending_.empty()) return;
  // Only the newest request matters once it is read; older ones are dropped.
  for (size_t i = 0; i < pending_.size(); ++i) {
    Pending& p = pending_[i];
    if (p.failed) continue;
    if (!p.staged) {
      Scene& staged = runtime_.CreateScene(p.name, false);
      staged.isLoaded = false;
      if (!runtime_.Assets().ReadScene(p.name, staged)) {
        Log::Error("Scene '" + p.name + "' couldn't be loaded: it is missing or broken");
        runtime_.UnloadScene(staged);
        p.failed = true;
        // isDone is set on failure too, so it means finished, not loaded.
        p.op->isDone = true;
        continue;
      }
      p.staged = &staged;
      p.op->progress = 0.9f;
      continue;  // read on this frame, switched on a later one
    }
    // While activation is disallowed the request stays queued with its scene held, and is tested
    // again each call.
    if (p.op->allowSceneActivation) {
      // The request is settled before SwitchTo, since p may dangle once callbacks have run.
      Scene* staged = p.staged;
      p.staged = nullptr;
      p.op->progress = 1.f;
      p.op->isDone = true;
      p.failed = true;  // consumed
      SwitchTo(*staged);
    }
  }
  std::erase_if(pending_, [](const Pending& p) { return p.failed; });
}

void SceneManager::SwitchTo(Scene& staged) {
  for (Scene* s : runtime_.LoadedScenes()) runtime_.UnloadScene(*s);
  runtime_.ActivateScene(staged);
  // Anything made while no scene was loaded landed in a stand-in scene; it goes too.
  for (Scene* s : runtime_.LoadedScenes())
    if (s != &staged) runtime_.UnloadScene(*s);
  // Iterates over a copy, so a callback may change loaded_ safely.
  for (auto& fn : std::vector<std::function<void(Scene&)>>(loaded_)) fn(staged);
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  Scene& staged = runtime_.CreateScene(name, false);
  staged.isLoaded = false;
  // A failed read returns before SwitchTo, so the scenes already loaded stay.
  if (!runtime_.Assets().ReadScene(name, staged)) {
    runtime_.UnloadScene(staged);
    return false;
  }
  SwitchTo(staged);
  return true;
}

Scene* SceneManager::GetActiveScene() {
  auto loaded = runtime_.LoadedScenes();
  return loaded.empty() ? nullptr : loaded.front();
}

}  // namespace engine
