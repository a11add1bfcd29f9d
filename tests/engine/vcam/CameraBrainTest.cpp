/*
 * Checks how the brain picks a camera, blends from the old view to the new one and moves its own
 * transform, by stepping a test runtime in frames of 1/60 s. The tests set up cameras, run some
 * frames, change a priority, an enabled state or a target, and run more frames before reading the
 * result. Frame counts matter: the frame that notices a new camera shows the blend at time zero,
 * and a half-second blend then needs 30 more.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "support/TestRuntime.h"

namespace {

using namespace engine;

// One tolerance serves the three axes. A failure is reported at the lines in here, not at the
// caller's, so read it with the test's name and the scoped trace.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class CameraBrainTest : public ::testing::Test {
 protected:
  // A camera made later counts as enabled later, so among equal priorities the order of these
  // calls decides which one is live.
  VirtualCamera* MakeCamera(const std::string& name, int priority, glm::vec3 at, float fov = 60.f) {
    GameObject* go = t.rt.CreateGameObject(name);
    go->transform().SetPosition(at);
    auto* cam = go->AddComponent<VirtualCamera>();
    cam->priority = priority;
    cam->fieldOfView = fov;
    return cam;
  }
  // Fills the fixture's brain, which Output() reads without a null check, so this has to run
  // before either is used.
  CameraBrain* MakeBrain() {
    brain = t.rt.CreateGameObject("Main Camera")->AddComponent<CameraBrain>();
    return brain;
  }
  glm::vec3 Output() const { return brain->transform().position(); }

  palvo_test::TestRuntime t;
  CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, PriorityChangeBlendsOverHalfASecondAndEndsOnTheNewCamera) {
  VirtualCamera* a = MakeCamera("A", 10, {0, 0, 0}, 60.f);
  VirtualCamera* b = MakeCamera("B", 5, {10, 0, 0}, 40.f);
  MakeBrain();
  CameraPose hooked;
  int hookCalls = 0;
  // The hook copies the pose, so the last frame's output can still be compared at the end of the
  // test.
  brain->SetOutputHook([&](const CameraPose& p) {
    hooked = p;
    ++hookCalls;
  });
  t.Frames(2);
  // The first live camera is a cut, not a blend from nowhere.
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear(Output(), {0, 0, 0});
  EXPECT_FLOAT_EQ(brain->OutputFieldOfView(), 60.f);

  b->priority = 20;
  // This frame sees B win and starts the blend with no time elapsed. B is already the active
  // camera, while A stays live until the blend ends.
  t.Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_TRUE(brain->IsLive(*a));
  EXPECT_TRUE(brain->IsLive(*b));
  ExpectNear(Output(), {0, 0, 0});  // the blend starts where the view was

  t.Frames(15);  // half way: the ease in-out curve is at one half there
  EXPECT_TRUE(brain->IsBlending());
  ExpectNear(Output(), {5, 0, 0}, 1e-3f);
  // The field of view follows the same curve as the position: half way from 60 to 40 is 50.
  EXPECT_NEAR(brain->OutputFieldOfView(), 50.f, 1e-3f);

  t.Frames(14);  // 29 frames of 1/60 s: not yet done
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_LT(Output().x, 10.f);

  t.Frames(1);  // 0.5 s
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_FALSE(brain->IsLive(*a));
  EXPECT_TRUE(brain->IsLive(*b));
  ExpectNear(Output(), {10, 0, 0});
  EXPECT_FLOAT_EQ(brain->OutputFieldOfView(), 40.f);
  ExpectNear(hooked.position, {10, 0, 0});
  // One call per frame, blending or not: 2 + 1 + 15 + 14 + 1 = 33.
  EXPECT_EQ(hookCalls, 33);
}

TEST_F(CameraBrainTest, LosingTheLiveCameraHandsOverToTheNextWithABlend) {
  struct Case {
    const char* name;
    std::function<void(VirtualCamera&)> lose;
    int framesUntilGone;  // a destroy takes effect at the end of the frame
  };
  const Case cases[] = {
      {"disabled", [](VirtualCamera& c) { c.SetEnabled(false); }, 0},
      {"object deactivated", [](VirtualCamera& c) { c.gameObject().SetActive(false); }, 0},
      {"destroyed", [](VirtualCamera& c) { Runtime::Current().Destroy(&c.gameObject()); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh runtime per case, apart from the fixture's own, so cameras left over from the last
    // case cannot compete.
    palvo_test::TestRuntime run;
    auto make = [&](const char* name, int priority, glm::vec3 at) {
      GameObject* go = run.rt.CreateGameObject(name);
      go->transform().SetPosition(at);
      auto* cam = go->AddComponent<VirtualCamera>();
      cam->priority = priority;
      return cam;
    };
    VirtualCamera* high = make("High", 20, {0, 5, 0});
    VirtualCamera* next = make("Next", 10, {4, 0, 0});
    // Low is here to show that the hand-over goes by priority, 10 before 1, and not to just any
    // camera that is left.
    make("Low", 1, {-9, 0, 0});
    auto* b = run.rt.CreateGameObject("Main Camera")->AddComponent<CameraBrain>();
    run.Frames(2);
    ASSERT_EQ(b->ActiveVirtualCamera(), high);

    c.lose(*high);
    // Adds a frame for the destroyed camera only. The frame after it then starts the blend in the
    // three cases alike.
    run.Frames(c.framesUntilGone);
    run.Frames(1);
    EXPECT_EQ(b->ActiveVirtualCamera(), next);
    EXPECT_TRUE(b->IsBlending());
    ExpectNear(b->transform().position(), {0, 5, 0});  // from the lost camera's last pose
    run.Frames(14);
    EXPECT_TRUE(b->IsBlending());
    // 14 + 16 = 30 frames since the start, the full 0.5 s.
    run.Frames(16);
    EXPECT_FALSE(b->IsBlending());
    EXPECT_TRUE(b->IsLive(*next));
    ExpectNear(b->transform().position(), {4, 0, 0});
  }
}

TEST_F(CameraBrainTest, AmongEqualPrioritiesTheMostRecentlyEnabledIsLive) {
  VirtualCamera* a = MakeCamera("A", 10, {1, 0, 0});
  VirtualCamera* b = MakeCamera("B", 10, {2, 0, 0});
  MakeBrain();
  brain->defaultBlendTime = 0;  // cuts, so each check sees the camera at once
  t.Frames(2);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);

  // Switching off and on with no frame in between is enough to make A the most recent, although B
  // was made later.
  a->SetEnabled(false);
  a->SetEnabled(true);
  t.Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear(Output(), {1, 0, 0});

  b->Prioritize();
  t.Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);

  // A lower priority never wins, however recent.
  a->priority = 9;
  a->Prioritize();
  t.Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);

  a->SetEnabled(false);
  b->SetEnabled(false);
  t.Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  ExpectNear(Output(), {2, 0, 0});  // with no camera the view stays put
}

TEST_F(CameraBrainTest, BlendInterruptedHalfWayStartsFromTheCurrentView) {
  MakeCamera("A", 10, {0, 0, 0});
  VirtualCamera* b = MakeCamera("B", 5, {10, 0, 0});
  VirtualCamera* c = MakeCamera("C", 1, {0, 10, 0});
  MakeBrain();
  brain->defaultBlendStyle = CameraBlendStyle::Linear;
  t.Frames(2);
  b->priority = 20;
  t.Frames(16);  // 15 frames into a linear blend: half way
  ExpectNear(Output(), {5, 0, 0}, 1e-3f);
  c->priority = 30;
  t.Frames(1);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_FALSE(brain->IsLive(*b));  // the new blend leaves from a frozen view, not from B
  // The tolerance is smaller than one more step of the old blend, 10 / 30 = 0.33, so a view still
  // moving towards B would fail here.
  ExpectNear(Output(), {5, 0, 0}, 0.2f);
  t.Frames(30);
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear(Output(), {0, 10, 0});
}

TEST_F(CameraBrainTest, FollowKeepsTheOffsetLooksAtItsTargetAndDampsWhenAsked) {
  GameObject* player = t.rt.CreateGameObject("Player");
  player->transform().SetPosition({1, 2, 3});
  VirtualCamera* cam = MakeCamera("Follow", 10, {50, 50, 50});
  cam->followOffset = {0, 5, -10};
  cam->SetFollow(&player->transform());
  cam->SetLookAt(&player->transform());
  MakeBrain();
  t.Frames(2);
  // Target plus offset: (1, 2, 3) + (0, 5, -10) = (1, 7, -7). The camera's starting place at (50,
  // 50, 50) plays no part.
  ExpectNear(Output(), {1, 7, -7});
  // Following moves the virtual camera's own transform too, not just the brain's.
  ExpectNear(cam->transform().position(), {1, 7, -7});
  const glm::vec3 toTarget = glm::normalize(glm::vec3(1, 2, 3) - glm::vec3(1, 7, -7));
  ExpectNear(brain->transform().forward(), toTarget);

  player->transform().SetPosition({4, 2, 3});
  t.Frames(1);
  ExpectNear(Output(), {4, 7, -7});

  // Damped: part of the way after one frame, all but 1% after `damping` seconds.
  cam->damping = 1.f;
  player->transform().SetPosition({14, 2, 3});
  // An exponential approach that leaves 1% after 60 frames covers about 7.4% of the gap of 10 in
  // the first one, so x lands near 4.74, within the bounds.
  t.Frames(1);
  EXPECT_GT(Output().x, 4.f);
  EXPECT_LT(Output().x, 5.f);
  t.Frames(59);
  // The gap was 14 - 4 = 10, so 1% of it, 0.1, is left after 1 + 59 = 60 frames.
  EXPECT_NEAR(Output().x, 14.f - 0.1f, 0.02f);

  // A new target is joined at once rather than chased.
  GameObject* other = t.rt.CreateGameObject("Other");
  other->transform().SetPosition({-20, 0, 0});
  // Damping is still 1 here, so arriving within one frame shows that a change of target skips it.
  cam->SetFollow(&other->transform());
  t.Frames(1);
  ExpectNear(Output(), {-20, 5, -10});

  // A destroyed target leaves the camera where it was.
  t.rt.Destroy(other);
  // The destroy takes effect at the end of the first frame, and the second runs with the target
  // gone. The follow reference then tests as empty.
  t.Frames(2);
  EXPECT_FALSE(cam->follow);
  ExpectNear(Output(), {-20, 5, -10});
}

}  // namespace
