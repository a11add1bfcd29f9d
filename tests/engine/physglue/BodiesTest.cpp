// Rigidbody and colliders as components: poses written back, moves, run-time bodies,
// kinematic pushes, scale, and leaving and re-entering the world.
#include <glm/gtc/quaternion.hpp>

#include "PhysicsScene.h"
#include "engine/physics/Physics.h"

namespace physglue_test {
namespace {

using namespace engine;

// GoogleTest builds the fixture anew for each test, so every test starts with its own runtime and
// physics world and no bodies from another.
class BodiesTest : public PhysicsScene {};

// Free fall for 0.3 s covers about 0.5 * 9.81 * 0.09 = 0.44 m, from 3 to roughly 2.56, which
// leaves room under the 2.8 bound. At rest the centre sits one radius, 0.5, above the floor's top
// at y = 0.
TEST_F(BodiesTest, ABodyFallsAndRestsOnTheFloorWithItsTransformWrittenBack) {
  Floor();
  GameObject* ball = Ball("Ball", {0, 3, 0});
  Seconds(0.3);
  const float fallen = Position(ball).y;
  EXPECT_LT(fallen, 2.8f);  // the transform follows the body while it falls
  EXPECT_LT(Body(ball)->velocity().y, -1.0f);
  Seconds(3);
  EXPECT_NEAR(Position(ball).y, 0.5f, 0.02f);
  EXPECT_NEAR(Body(ball)->position().y, Position(ball).y, 1e-5f);
  EXPECT_TRUE(Body(ball)->IsSleeping());
}

// The capsule is 2 high and centred at y = 1, so it starts just touching the floor. Its side meets
// the wall when the centre is one radius short of the face: 2.5 - 0.5 = 2.0.
TEST_F(BodiesTest, MovePositionIntoAWallStopsAtTheWallAndFrozenRotationStays) {
  Floor();
  Box("Wall", {3, 1, 0}, {1, 2, 10});  // its face at x = 2.5
  GameObject* player = Object("Player", {0, 1, 0});
  auto* capsule = player->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.5f);
  capsule->SetHeight(2.0f);
  auto* rb = player->AddComponent<Rigidbody>();
  rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
  // The player's physics step: move the body, face the way through the transform.
  player->AddComponent<FixedStepper>()->step = [rb, player] {
    const glm::vec3 d(1, 0, 0);
    // 4 m/s times the 0.02 s fixed step is 0.08 m a step. Over 2.5 s that would carry the player
    // about 10 m, so only the wall can hold it near x = 2.
    rb->MovePosition(rb->position() + d * 4.0f * 0.02f);
    player->transform().LookAt(rb->position() + d);
  };
  Seconds(2.5);
  EXPECT_NEAR(Position(player).x, 2.0f, 0.06f);  // the capsule's side against the face
  EXPECT_NEAR(Position(player).y, 1.0f, 0.05f);
  // Facing +x as the transform was told; contacts with the wall turned nothing.
  const glm::vec3 forward = player->transform().forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
  EXPECT_NEAR(player->transform().up().y, 1.0f, 1e-4f);
  // The rotation was set on the transform, not on the body, so equal values show that it reached
  // the body and that FreezeRotation does not block it.
  EXPECT_NEAR(rb->rotation().w, player->transform().rotation().w, 1e-6f);
}

TEST_F(BodiesTest, ABodyAddedAtRunTimeTakesInTheCollidersAlreadyThereAndFalls) {
  Floor();
  // The boulder's shape sits on a child, as a model's collider does.
  GameObject* boulder = Object("Boulder", {0, 3, 0});
  // Positions given to Object are in world space even with a parent, so the model sits 0.5 above
  // its root. When the sphere rests at y = 0.5, the root is therefore at 0.
  GameObject* model = Object("Model", {0, 3.5f, 0}, boulder);
  model->AddComponent<SphereCollider>()->SetRadius(0.5f);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(Position(boulder).y, 3.0f);  // static until it has a body

  auto* rb = boulder->AddComponent<Rigidbody>();
  // Checked with no step in between: the collider must belong to the new body as soon as the
  // component is added.
  EXPECT_EQ(model->GetComponent<Collider>()->attachedRigidbody(), rb);
  Seconds(3);
  // The child's sphere rests on the floor and carries the root with it.
  EXPECT_NEAR(Position(model).y, 0.5f, 0.03f);
  EXPECT_NEAR(Position(boulder).y, 0.0f, 0.03f);

  // Without the body the collider is static again, where it came to rest.
  Destroy(rb);
  // Destroy takes effect at the end of the frame, so time must pass before the collider is seen
  // without its body.
  Seconds(0.1);
  EXPECT_EQ(model->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  auto hit = Physics::Raycast({0, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  // With no body, the hit reports the collider's own transform; with one, it would report the
  // transform of the body. The ray meets the top of the sphere, 0.5 + 0.5 = 1.0.
  EXPECT_EQ(hit->transform, &model->transform());
  EXPECT_NEAR(hit->point.y, 1.0f, 0.03f);
}

// The facing sides start 1 m apart (-1.5 and -0.5), so at 3 m/s contact comes after about a third
// of a second. From then on the centres must stay about 1 m apart, half a width from each box;
// 0.95 allows a little overlap.
TEST_F(BodiesTest, AKinematicBodyMovedThroughItsTransformPushesADynamicOne) {
  Floor();
  GameObject* pusher = Box("Pusher", {-2, 0.5f, 0}, {1, 1, 2});
  auto* kinematic = pusher->AddComponent<Rigidbody>();
  kinematic->SetIsKinematic(true);
  GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  crate->AddComponent<Rigidbody>();
  Seconds(0.5);
  pusher->AddComponent<FixedStepper>()->step = [pusher] {
    pusher->transform().Translate({3.0f * 0.02f, 0, 0}, true);
  };
  Seconds(1.5);
  // The pusher went where its transform was put, and the crate was shoved ahead of it.
  EXPECT_NEAR(Position(pusher).x, -2.0f + 3.0f * 1.5f, 0.1f);
  EXPECT_GT(Position(crate).x, Position(pusher).x + 0.95f);
  EXPECT_GT(Position(crate).x, 2.0f);
}

TEST_F(BodiesTest, SettingTheTransformOfADynamicBodyTeleportsIt) {
  Floor();
  GameObject* ball = Ball("Ball", {0, 0.5f, 0});
  Seconds(1);
  ball->transform().SetPosition({5, 4, 0});
  // Two fixed steps or so: enough for the body to take the new pose, while gravity has moved it
  // only about a centimetre from y = 4.
  Seconds(0.04);
  EXPECT_NEAR(Body(ball)->position().x, 5.0f, 1e-4f);
  EXPECT_GT(Position(ball).y, 3.9f);
  Seconds(3);
  EXPECT_NEAR(Position(ball).y, 0.5f, 0.02f);
  EXPECT_NEAR(Position(ball).x, 5.0f, 0.01f);
}

// A box of size 1 under a holder scaled by 2 is 2 m across and rests with its centre at y = 1. The
// crate's own scale of 1.5 then multiplies with the holder's to 3 m, so the centre must rise to
// 1.5.
TEST_F(BodiesTest, TheLossyScaleSizesTheShapeAndFollowsChanges) {
  Floor();
  GameObject* holder = Object("Holder", {0, 4, 0});
  holder->transform().SetLocalScale(glm::vec3(2.0f));
  GameObject* crate = Box("Crate", {0, 4, 0}, {1, 1, 1}, 0, false, holder);
  crate->AddComponent<Rigidbody>();
  Seconds(3);
  EXPECT_NEAR(Position(crate).y, 1.0f, 0.03f);
  Bounds b = crate->GetComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(b.size.x, 2.0f, 1e-4f);
  EXPECT_NEAR(b.center.y, Position(crate).y, 1e-4f);

  crate->transform().SetLocalScale(glm::vec3(1.5f));  // 3 m across now
  Seconds(2);
  EXPECT_NEAR(Position(crate).y, 1.5f, 0.03f);
}

// The floor hangs under a root so that the last case can switch it off through its parent alone.
TEST_F(BodiesTest, LeavingTheWorldAndComingBack) {
  struct Case {
    const char* name;
    std::function<void(GameObject*)> leave, back;
  };
  const Case cases[] = {
      {"collider disabled", [](GameObject* g) { g->GetComponent<Collider>()->SetEnabled(false); },
       [](GameObject* g) { g->GetComponent<Collider>()->SetEnabled(true); }},
      {"object deactivated", [](GameObject* g) { g->SetActive(false); }, [](GameObject* g) { g->SetActive(true); }},
      {"parent deactivated", [](GameObject* g) { g->transform().parent()->gameObject().SetActive(false); },
       [](GameObject* g) { g->transform().parent()->gameObject().SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* root = Object(std::string("Root ") + c.name, {0, 0, 0});
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, 0, false, root);
    GameObject* ball = Ball("Ball", {0, 0.5f, 0});
    Seconds(0.5);
    c.leave(floor);
    // The ray goes down at x = 3 to miss the ball at x = 0. It is cast before any step runs, so
    // leaving the world must show at once, as must coming back below.
    EXPECT_FALSE(Physics::Raycast({3, 5, 0}, {0, -1, 0}));
    Seconds(0.5);
    // Half a second of free fall is about 1.2 m, which takes the ball from 0.5 to roughly -0.7.
    EXPECT_LT(Position(ball).y, -0.5f);  // nothing held it up
    c.back(floor);
    EXPECT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}));
    Destroy(root);
    Destroy(ball);
    // Lets the frame end so that both objects are really gone; the floor goes with its root. The
    // zero counts then prove that the next case starts in an empty world.
    Seconds(0.1);
    EXPECT_EQ(module->ColliderCount(), 0u);
    EXPECT_EQ(module->BodyCount(), 0u);
  }
}

TEST_F(BodiesTest, AColliderReparentedUnderABodyMovesWithItAndLeavesWithIt) {
  GameObject* carrier = Object("Carrier", {0, 0, 0});
  auto* rb = carrier->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  GameObject* item = Box("Item", {0, 0, 5}, {1, 1, 1});
  Seconds(0.1);

  // Passing false keeps the local pose instead of the world one; the local position is then set
  // outright, putting the item 2 m above the carrier.
  item->transform().SetParent(&carrier->transform(), false);
  item->transform().SetLocalPosition({0, 2, 0});
  Seconds(0.1);
  EXPECT_EQ(item->GetComponent<Collider>()->attachedRigidbody(), rb);
  carrier->transform().SetPosition({4, 0, 0});
  Seconds(0.1);
  auto hit = Physics::Raycast({4, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, item->GetComponent<Collider>());
  EXPECT_EQ(hit->rigidbody, rb);
  EXPECT_EQ(hit->transform, &carrier->transform());
  // The item's centre is at y = 2 and it is 1 high, so its top is at 2.5.
  EXPECT_NEAR(hit->point.y, 2.5f, 1e-3f);

  // Passing true keeps the world pose, so the item stays at (4, 2, 0). The carrier moves away
  // before any step runs, so a collider still tied to the body would be carried off and the ray
  // below would miss it.
  item->transform().SetParent(nullptr, true);
  carrier->transform().SetPosition({-4, 0, 0});
  Seconds(0.1);
  EXPECT_EQ(item->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  hit = Physics::Raycast({4, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);  // it stayed where it was dropped
  EXPECT_EQ(hit->rigidbody, nullptr);
  EXPECT_EQ(hit->transform, &item->transform());
}

// The bones stand at x = -2, 0 and 2 with z = 0, and the blast is centred at z = -1. All must gain
// z, while only the outer two are driven apart along x. Gravity is off so that nothing but the
// blast moves them.
TEST_F(BodiesTest, ExplosionPushesBodiesAwayFromItsCentre) {
  std::vector<GameObject*> bones;
  for (int i = 0; i < 3; ++i) {
    GameObject* bone = Ball("Bone" + std::to_string(i), {static_cast<float>(i - 1) * 2.0f, 1, 0}, 0.3f);
    Body(bone)->SetUseGravity(false);
    bones.push_back(bone);
  }
  Seconds(0.1);
  for (GameObject* bone : bones) Body(bone)->AddExplosionForce(5, {0, 1, -1}, 10, 0, ForceMode::Impulse);
  Seconds(0.2);
  EXPECT_LT(Position(bones[0]).x, -2.1f);
  EXPECT_GT(Position(bones[2]).x, 2.1f);
  for (GameObject* bone : bones) EXPECT_GT(Position(bone).z, 0.1f);
}

// A plain TEST, because the PhysicsScene fixture would install physics. The engine types, which
// that fixture also registers, are therefore registered by hand.
TEST(PhysicsNotInstalled, CallsThatNeedTheWorldAreRefusedWithOneErrorEach) {
  engine::RegisterEngineTypes();
  palvo_test::TestRuntime t;
  GameObject* go = t.rt.CreateGameObject("Loose");
  auto* rb = go->AddComponent<Rigidbody>();
  rb->AddForce({0, 10, 0});
  rb->AddForce({0, 10, 0});
  EXPECT_TRUE(t.Logged(LogLevel::Error, "Rigidbody.AddForce on Loose: the body is not in a physics world (physics is not installed)"));
  // Without a world the ray returns an empty result and logs an error, so callers can test it as
  // they would a miss.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
  EXPECT_TRUE(t.Logged(LogLevel::Error, "Physics.Raycast: physics is not installed in this run"));
  rb->SetVelocity({1, 2, 3});  // kept for when the body enters a world
  EXPECT_EQ(rb->velocity(), glm::vec3(1, 2, 3));
}

}  // namespace
}  // namespace physglue_test
