#pragma once
// A run for tests of the render components: the render module (and with it the UI
// module) drawing every frame into a RecordingRenderBackend, so a test reads what the
// last frame submitted, pass by pass.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/setup/StandardModules.h"
#include "support/RecordingRenderBackend.h"
#include "support/TestRuntime.h"

namespace palvo_test {

class RenderTestScene {
 public:
  explicit RenderTestScene(engine::RuntimeOptions options = {}) : t(std::move(options)) {
    auto backend = std::make_unique<RecordingRenderBackend>();
    recorder = backend.get();
    render = &engine::InstallRender(t.rt, std::move(backend));
  }

  engine::GameObject* Object(const std::string& name, glm::vec3 position = {0, 0, 0}) {
    engine::GameObject* go = t.rt.CreateGameObject(name);
    go->transform().SetPosition(position);
    return go;
  }
  engine::Camera* AddCamera(const std::string& name, float depth = 0, glm::vec3 position = {0, 0, -10}) {
    auto* camera = Object(name, position)->AddComponent<engine::Camera>();
    camera->depth = depth;
    return camera;
  }
  /// The recorder as it stands; replaced when a test swaps the backend.
  RecordingRenderBackend& Recorder() { return *recorder; }

  TestRuntime t;
  RecordingRenderBackend* recorder = nullptr;
  engine::RenderModule* render = nullptr;
};

}  // namespace palvo_test
