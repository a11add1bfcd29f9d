/*
 * Checks how the camera follows the player and how the end of a camera blend is announced. The
 * first fixture moves a tagged player, runs frames and compares the camera's position with the
 * offset taken at initialisation, including while the game is over and after the player is
 * replaced. The second puts a blend handler beside a camera brain and counts its event. There a
 * switch arms the handler, and the event comes only when the brain is no longer blending to the
 * requested camera.
 */
#include <gtest/gtest.h>

#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "level/CameraBlendFinishedHandler.h"
#include "level/CameraController.h"
#include "support/PlayScene.h"

namespace {

using palvo_test::PlayScene;
using Vantor::Casual::SDK::CameraAxis;
using Vantor::Casual::SDK::CameraBlendFinishedHandler;
using Vantor::Casual::SDK::CameraController;

class CameraFollowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Hub();
    player = MakePlayer({1, 0, 2});
    camera = s.rt().CreateGameObject("Camera")->AddComponent<CameraController>();
    camera->transform().SetPosition({1, 8, -6});
  }
  // The tag matters as much as the object: a replacement made here is handed to nobody, so the
  // camera has to find it by itself.
  engine::GameObject* MakePlayer(glm::vec3 at) {
    engine::GameObject* p = s.rt().CreateGameObject("Player");
    p->SetTag("Player");
    p->transform().SetPosition(at);
    return p;
  }
  glm::vec3 Camera() { return camera->transform().position(); }

  PlayScene s;
  engine::GameObject* player = nullptr;
  CameraController* camera = nullptr;
};

// The player moves diagonally; each axis setting follows on its axis only, by the
// same amount as the player; All keeps the whole offset.
TEST_F(CameraFollowTest, FollowsOnTheChosenAxes) {
  struct Case {
    CameraAxis axis;
    glm::vec3 expected;  // camera after the player moved by (3, 1, 4)
  };
  // The player's step of (3, 1, 4) is added to the start (1, 8, -6) on the chosen axes only: All
  // gives (4, 9, -2) and X gives (4, 8, -6). The last row is a value outside the named axes and
  // must leave the camera still.
  const Case cases[] = {
      {CameraAxis::All, {4, 9, -2}},
      {CameraAxis::X, {4, 8, -6}},
      {CameraAxis::Y, {1, 9, -6}},
      {CameraAxis::Z, {1, 8, -2}},
      {static_cast<CameraAxis>(7), {1, 8, -6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.axis));
    // Both positions are put back before InitializeCamera, which takes the offset from them. Left
    // where the last case ended, they would give a different offset and spoil the expected values.
    player->transform().SetPosition({1, 0, 2});
    camera->transform().SetPosition({1, 8, -6});
    camera->FollowAxis = c.axis;
    camera->InitializeCamera();
    player->transform().SetPosition({4, 1, 6});
    s.Frames(1);
    const glm::vec3 got = Camera();
    EXPECT_NEAR(glm::distance(got, c.expected), 0.f, 1e-4f) << got.x << "," << got.y << "," << got.z;
  }
}

TEST_F(CameraFollowTest, StandsStillWhileTheGameIsOverAndUninitialised) {
  player->transform().SetPosition({5, 0, 5});
  s.Frames(1);
  EXPECT_EQ(Camera(), glm::vec3(1, 8, -6)) << "not initialised: never moves";
  camera->ResetCameraPosition();
  EXPECT_EQ(Camera(), glm::vec3(1, 8, -6)) << "nothing to reset to";

  // The player already stands at (5, 0, 5), so the offset becomes (-4, 8, -11). Once the game runs
  // again with the player at (9, 0, 9), the camera lands on (5, 8, -2).
  camera->InitializeCamera();
  s.hub->GameOver = true;
  player->transform().SetPosition({9, 0, 9});
  s.Frames(3);
  EXPECT_EQ(Camera(), glm::vec3(1, 8, -6)) << "between a level's end and the next start";
  s.hub->GameOver = false;
  s.Frames(1);
  EXPECT_EQ(Camera(), glm::vec3(5, 8, -2));
  camera->ResetCameraPosition();
  EXPECT_EQ(Camera(), glm::vec3(1, 8, -6)) << "back where it was initialised";
}

// A player re-created between levels is found again and followed with the old offset;
// with no player at all the camera keeps its place.
TEST_F(CameraFollowTest, FindsANewPlayerAndKeepsTheOffset) {
  camera->InitializeCamera();  // offset (0, 8, -8)
  engine::Destroy(player);
  s.Frames(2);
  const glm::vec3 kept = Camera();
  EXPECT_EQ(kept, glm::vec3(1, 8, -6)) << "nothing to follow";
  // The offset (0, 8, -8) was taken from the destroyed player and is not taken anew, so the new
  // one at (-3, 0, 10) puts the camera at (-3, 8, 2).
  MakePlayer({-3, 0, 10});
  s.Frames(1);
  EXPECT_EQ(Camera(), glm::vec3(-3, 8, 2));
}

class BlendHandlerTest : public ::testing::Test {
 protected:
  // CamB starts inactive so that CamA is the live camera after the two settling frames. The
  // handler starts disabled because SwitchCamera is what should enable it. The event is reached
  // through the class, so the counter also hears handlers made later.
  void SetUp() override {
    engine::GameObject* go = s.rt().CreateGameObject("Brain");
    brain = go->AddComponent<engine::CameraBrain>();
    brain->defaultBlendTime = 0.5f;
    handler = go->AddComponent<CameraBlendFinishedHandler>();
    handler->SetEnabled(false);
    a = s.rt().CreateGameObject("CamA")->AddComponent<engine::VirtualCamera>();
    b = s.rt().CreateGameObject("CamB")->AddComponent<engine::VirtualCamera>();
    b->gameObject().SetActive(false);
    CameraBlendFinishedHandler::OnBlendFinished().AddListener([this] { ++raised; });
    s.Frames(2);
  }
  PlayScene s;
  engine::CameraBrain* brain = nullptr;
  CameraBlendFinishedHandler* handler = nullptr;
  engine::VirtualCamera *a = nullptr, *b = nullptr;
  int raised = 0;
};

TEST_F(BlendHandlerTest, RaisesOnceWhenTheBlendToTheCameraHasFinished) {
  handler->SwitchCamera(a);  // already live, no blend
  EXPECT_TRUE(handler->enabled());
  s.Frames(1);
  EXPECT_EQ(raised, 1) << "next frame";
  EXPECT_FALSE(handler->enabled());

  // The handler is told of the target before CamB becomes active, so it is already watching when
  // the blend begins. It must not take the moment before the blend for its end.
  handler->SwitchCamera(b);
  b->gameObject().SetActive(true);
  s.Frames(2);
  ASSERT_TRUE(brain->IsBlending());
  EXPECT_EQ(raised, 1) << "waits for the blend";
  // Longer than the blend time of 0.5 s, so the blend is over and the handler has had frames in
  // which to notice it.
  s.Seconds(0.6);
  EXPECT_EQ(raised, 2);
  s.Seconds(0.5);
  EXPECT_EQ(raised, 2) << "once";
}

TEST_F(BlendHandlerTest, WithoutANextCameraOrABrainNothingIsRaised) {
  // Enabled by hand, without SwitchCamera, the handler has no target; it keeps waiting and neither
  // raises the event nor switches itself off.
  handler->SetEnabled(true);
  s.Seconds(0.5);
  EXPECT_EQ(raised, 0) << "enabled without a next camera";
  EXPECT_TRUE(handler->enabled());

  // The fixture's brain is still in the scene and CamA is live, yet nothing is raised: the handler
  // needs a brain on its own object.
  auto* lone = s.rt().CreateGameObject("NoBrain")->AddComponent<CameraBlendFinishedHandler>();
  lone->SwitchCamera(a);
  s.Frames(2);
  EXPECT_FALSE(lone->enabled()) << "a missing brain ends the watch";
  EXPECT_EQ(raised, 0);
}

}  // namespace
