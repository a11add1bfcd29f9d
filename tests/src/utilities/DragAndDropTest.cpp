// Drag and drop with the pointer: a crate follows the pointer on the drag plane and is
// thrown with its last velocity; holding still drops it; a press on a static object, an
// object destroyed while held and a scene without a camera start or break nothing.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/setup/StandardModules.h"
#include "support/PlayScene.h"
#include "utilities/DragAndDropHandlerExample.h"
#include "utilities/DragPlaneBasedCameraCreator.h"

namespace {

using palvo_test::PlayScene;
using namespace Vantor::Casual::SDK;

class DragAndDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::InstallRender(s.rt());
    s.Spawn("templates/level/Ground");
    engine::GameObject* eye = s.rt().CreateGameObject("Camera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0, 12, 0});
    eye->transform().SetRotation(glm::quat(glm::radians(glm::vec3(90, 0, 0))));
    camera = eye->AddComponent<engine::Camera>();
    crate = Crate({0, 0.5f, 0}, true);
    s.Frames(1);
  }
  engine::GameObject* Crate(glm::vec3 at, bool body) {
    engine::GameObject* go = s.rt().CreateGameObject("Crate");
    go->SetLayer(engine::LayerMask::NameToLayer("DragDrop"));
    go->transform().SetPosition(at);
    go->AddComponent<engine::BoxCollider>();
    if (body) go->AddComponent<engine::Rigidbody>();
    return go;
  }
  DragAndDropHandlerExample* Handler() {
    auto* h = s.rt().CreateGameObject("DragAndDrop")->AddComponent<DragAndDropHandlerExample>();
    s.Frames(1);
    return h;
  }
  glm::vec2 Screen(glm::vec3 world) const {
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  engine::Input& In() { return engine::Input::Current(); }

  PlayScene s;
  engine::Camera* camera = nullptr;
  engine::GameObject* crate = nullptr;
};

TEST_F(DragAndDropTest, TheCrateFollowsThePointerOnTheLevelPlaneAndIsThrownOnRelease) {
  DragAndDropHandlerExample* h = Handler();
  In().PointerDown(0, Screen({0, 0.5f, 0}));
  s.Frames(2);
  ASSERT_TRUE(h->Controller()->IsDragging());
  EXPECT_TRUE(s.Logged(engine::LogLevel::Info, "OnStartDrag"));
  // The plane is y = 3 whatever the height it was picked at.
  const glm::vec3 target(2, 3, 1);
  In().PointerMove(0, Screen(target));
  s.Frames(3);
  EXPECT_NEAR(glm::length(crate->transform().position() - target), 0.f, 0.02f);
  // A fast move just before release: the throw carries (target - position) x 10.
  const glm::vec3 flick(3, 3, 1);
  In().PointerMove(0, Screen(flick));
  s.Frames(1);
  In().PointerUp(0, Screen(flick));
  s.Frames(1);
  EXPECT_FALSE(h->Controller()->IsDragging());
  EXPECT_TRUE(s.Logged(engine::LogLevel::Info, "OnDrop"));
  EXPECT_GT(h->Controller()->ReleaseVelocity().x, 5.f);
  EXPECT_NEAR(h->Controller()->ReleaseVelocity().y, 0.f, 0.01f);
  auto* body = crate->GetComponent<engine::Rigidbody>();
  EXPECT_TRUE(body->useGravity());
  s.Frames(2);
  EXPECT_GT(body->velocity().x, 3.f) << "thrown along its last move";
}

TEST_F(DragAndDropTest, HoldingStillDropsTheCrateWithNoVelocity) {
  DragAndDropHandlerExample* h = Handler();
  In().PointerDown(0, Screen({0, 0.5f, 0}));
  s.Frames(10);
  In().PointerUp(0, Screen({0, 0.5f, 0}));
  s.Frames(1);
  EXPECT_NEAR(glm::length(h->Controller()->ReleaseVelocity()), 0.f, 1e-3f);
  s.Seconds(2);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f) << "it fell back to the ground";
}

TEST_F(DragAndDropTest, TheCameraPlaneFacesTheCameraThroughTheGrabbedPoint) {
  DragPlaneBasedCameraCreator creator;
  engine::RaycastHit hit;
  hit.point = {1, 2, 3};
  engine::Ray ray{{0, 12, 0}, glm::normalize(glm::vec3(1, -10, 3))};
  const engine::Plane plane = creator.CreateDragPlane(hit, ray, {});
  EXPECT_NEAR(glm::dot(plane.normal, -ray.direction), 1.f, 1e-5f);
  EXPECT_NEAR(glm::dot(plane.normal, hit.point) + plane.distance, 0.f, 1e-5f);
}

TEST_F(DragAndDropTest, StaticObjectsADestroyedCrateAndNoCameraBreakNothing) {
  engine::GameObject* post = Crate({4, 0.5f, 0}, false);
  DragAndDropHandlerExample* h = Handler();
  // A static collider on the layer has no body to carry.
  In().PointerDown(0, Screen({4, 0.5f, 0}));
  s.Frames(2);
  EXPECT_FALSE(h->Controller()->IsDragging());
  In().PointerUp(0, Screen({4, 0.5f, 0}));
  s.Frames(1);
  EXPECT_NEAR(post->transform().position().x, 4.f, 1e-5f);
  // The held crate destroyed before the release.
  In().PointerDown(0, Screen({0, 0.5f, 0}));
  s.Frames(2);
  ASSERT_TRUE(h->Controller()->IsDragging());
  engine::Destroy(crate);
  s.Frames(2);
  In().PointerUp(0, Screen({0, 0.5f, 0}));
  s.Frames(1);
  EXPECT_FALSE(h->Controller()->IsDragging());
  EXPECT_TRUE(s.Logged(engine::LogLevel::Info, "OnDrop"));
  // No main camera: nothing is picked up, and it is said once.
  engine::Destroy(&camera->gameObject());
  s.Frames(1);
  h->InitializeDragAndDrop();
  In().PointerDown(0, {270, 480});
  s.Frames(3);
  EXPECT_FALSE(h->Controller()->IsDragging());
  EXPECT_TRUE(s.Logged(engine::LogLevel::Warning, "no camera to cast the pointer's ray from"));
}

}  // namespace
