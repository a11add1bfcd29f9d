#pragma once
// A test runtime with physics installed and shorthands for the objects the physics
// tests build: boxes, balls, bodies, and a behaviour that records trigger calls.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/setup/EngineTypes.h"
#include "support/TestRuntime.h"

namespace physglue_test {

/// Records "enter <other object>" / "exit <other object>", also in a journal shared by
/// several probes ("<label> enter <other object>") that outlives them, and may act on an
/// entry.
class TriggerProbe : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider* other) override {
    Record("enter " + other->gameObject().name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(engine::Collider* other) override { Record("exit " + other->gameObject().name()); }
  std::vector<std::string> calls;
  std::vector<std::string>* journal = nullptr;
  std::string label;
  std::function<void(engine::Collider*)> onEnter;

 private:
  void Record(const std::string& call) {
    calls.push_back(call);
    if (journal) journal->push_back(label + " " + call);
  }
};

/// Calls `step` in every physics step, as game code moving things does.
class FixedStepper : public engine::Behaviour {
 public:
  void FixedUpdate() override {
    if (step) step();
  }
  std::function<void()> step;
};

class PhysicsScene : public ::testing::Test {
 protected:
  explicit PhysicsScene(engine::RuntimeOptions options = {}) : t(std::move(options)) {
    engine::RegisterEngineTypes();
    module = &engine::InstallPhysics(t.rt);
  }

  engine::GameObject* Object(const std::string& name, glm::vec3 position, engine::GameObject* parent = nullptr) {
    engine::GameObject* go = t.rt.CreateGameObject(name);
    if (parent) go->transform().SetParent(&parent->transform(), false);
    go->transform().SetPosition(position);
    return go;
  }
  engine::GameObject* Box(const std::string& name, glm::vec3 position, glm::vec3 size, int layer = 0,
                          bool trigger = false, engine::GameObject* parent = nullptr) {
    engine::GameObject* go = Object(name, position, parent);
    go->SetLayer(layer);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
  }
  /// A wide floor whose top is at y = 0.
  engine::GameObject* Floor(int layer = 0) { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, layer); }
  engine::GameObject* Ball(const std::string& name, glm::vec3 position, float radius = 0.5f, int layer = 0) {
    engine::GameObject* go = Object(name, position);
    go->SetLayer(layer);
    go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    go->AddComponent<engine::Rigidbody>();
    return go;
  }
  static engine::Rigidbody* Body(engine::GameObject* go) { return go->GetComponent<engine::Rigidbody>(); }
  static glm::vec3 Position(engine::GameObject* go) { return go->transform().position(); }

  /// Frames at 60 Hz: 0.02 s fixed steps, three for every five frames.
  void Seconds(double s) { t.Seconds(s); }

  palvo_test::TestRuntime t;
  engine::PhysicsModule* module = nullptr;
};

}  // namespace physglue_test
