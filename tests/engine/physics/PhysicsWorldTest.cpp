/*
 * Drives a PhysicsWorld through its handles and compares the outcome with values worked out by
 * hand. The fixture's helpers create a collider, then a body at the collider's pose, and join the
 * two; a collider left without a body is static. Tests set forces or targets, call Step with the
 * fixed kDt, then read poses, velocities, moved bodies and trigger events. The last two describe
 * the latest step, so they are read before the next one. Further fixtures add event collection and
 * case tables, and the world is a fixture member, so nothing carries over between tests.
 */
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/platform/Log.h"

namespace engine::physics {
namespace {

constexpr float kDt = 0.02f;
// The world's starting gravity has to match this, since the falling tests never set it and compute
// their expected heights from it.
constexpr float kG = 9.81f;

struct Thing {
  BodyId body;
  ColliderId collider;
};

class PhysicsWorldTest : public ::testing::Test {
 protected:
  // Rounds to whole steps, so Run(0.5f) is 25 of them. Plain truncation would lose a step whenever
  // the float division came out just under a whole number.
  void Run(float seconds) {
    int steps = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < steps; ++i) world.Step(kDt);
  }

  // The size is the full extent, so faces lie at position ± size / 2. The collider is static until
  // WithBody or AttachCollider gives it a body.
  ColliderId StaticBox(glm::vec3 position, glm::vec3 size, int layer = 0, bool trigger = false) {
    ColliderDesc desc;
    desc.shape = BoxShape{{0, 0, 0}, size};
    desc.pose.position = position;
    desc.layer = layer;
    desc.isTrigger = trigger;
    return world.CreateCollider(desc);
  }

  // A wide floor whose top is at y = 0 (around x = centerX).
  ColliderId Floor(int layer = 0, float centerX = 0.0f, float width = 40.0f) {
    // A height of 1 centred at y = -0.5 puts the top at 0, so a ball of radius 0.5 or a unit crate
    // rests with its centre at y = 0.5.
    return StaticBox({centerX, -0.5f, 0}, {width, 1, 40}, layer);
  }

  // The pose in desc is overwritten with the collider's, so the two frames coincide and Position()
  // of the body is also the collider's place. Tests that need an offset between them create and
  // attach by hand.
  Thing WithBody(ColliderId collider, BodyDesc desc) {
    desc.pose = world.GetColliderPose(collider);
    BodyId body = world.CreateBody(desc);
    world.AttachCollider(collider, body);
    return {body, collider};
  }

  Thing Ball(glm::vec3 position, float radius = 0.5f, BodyDesc desc = {}, int layer = 0) {
    ColliderDesc c;
    c.shape = SphereShape{{0, 0, 0}, radius};
    c.pose.position = position;
    c.layer = layer;
    return WithBody(world.CreateCollider(c), desc);
  }

  Thing Crate(glm::vec3 position, glm::vec3 size = glm::vec3(1.0f), BodyDesc desc = {}) {
    return WithBody(StaticBox(position, size), desc);
  }

  static BodyDesc Weightless(float mass = 1.0f) {
    BodyDesc d;
    d.mass = mass;
    d.useGravity = false;
    return d;
  }
  static BodyDesc Kinematic() {
    BodyDesc d;
    d.isKinematic = true;
    return d;
  }

  glm::vec3 Position(BodyId body) const { return world.GetBodyPose(body).position; }

  PhysicsWorld world;
};

// ---- bodies ----

TEST_F(PhysicsWorldTest, FallsUnderGravityThenRestsOnTheFloorAndSleeps) {
  Floor();
  Thing ball = Ball({0, 5, 0});

  Run(0.5f);
  // 25 steps of semi-implicit Euler: v = -g t, y = y0 - g dt² (1 + … + 25).
  EXPECT_NEAR(world.GetVelocity(ball.body).y, -kG * 0.5f, 1e-3f);
  // The sum 1 + … + 25 is 325, so the drop is 9.81 · 0.0004 · 325 = 1.2753 and y ends at 3.7247.
  // The exact parabola would give a drop of 1.2263, which the tolerance tells apart.
  EXPECT_NEAR(Position(ball.body).y, 5.0f - kG * kDt * kDt * 325.0f, 1e-3f);
  ASSERT_EQ(world.MovedBodies().size(), 1u);
  EXPECT_EQ(world.MovedBodies()[0], ball.body);

  Run(5.0f);
  EXPECT_NEAR(Position(ball.body).y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(world.GetVelocity(ball.body)), 0.05f);
  EXPECT_TRUE(world.IsSleeping(ball.body));
  world.Step(kDt);
  // A sleeping body must not be listed as moved, even though the world was stepped.
  EXPECT_TRUE(world.MovedBodies().empty());
}

TEST_F(PhysicsWorldTest, MoreContactsThanTheUpFrontPoolsStillHold) {
  // The world keeps small contact pools (64 manifolds, 128 algorithms); 400 balls dropped side by side
  // onto the floor need more, which Bullet takes from the heap.
  Floor();
  std::vector<Thing> balls;
  // A grid of 20 by 20 with a spacing of 1.01 for balls 1 wide: neighbours do not touch, so each
  // ball needs its own contact with the floor. They start 0.1 above their resting height.
  for (int i = 0; i < 400; ++i)
    balls.push_back(Ball({static_cast<float>(i % 20) * 1.01f - 10.0f, 0.6f, static_cast<float>(i / 20) * 1.01f - 10.0f}));
  Run(2.0f);
  for (const Thing& b : balls) EXPECT_NEAR(Position(b.body).y, 0.5f, 0.02f) << "a ball is not resting on the floor";
}

TEST_F(PhysicsWorldTest, GravityReachesSleepingBodiesButNotThoseWithoutGravity) {
  Floor();
  Thing resting = Ball({0, 0.5f, 0});
  Thing floating = Ball({5, 5, 0}, 0.5f, Weightless());
  Run(4.0f);
  ASSERT_TRUE(world.IsSleeping(resting.body));
  EXPECT_NEAR(Position(floating.body).y, 5.0f, 1e-5f);

  // A sleeping body is not simulated, so without being woken here it would ignore the new gravity.
  // Half a second upwards adds about 1.275 to its height: 0.5 becomes 1.775, above the 1.5
  // checked.
  world.SetGravity({0, kG, 0});
  EXPECT_FALSE(world.IsSleeping(resting.body));
  Run(0.5f);
  EXPECT_GT(Position(resting.body).y, 1.5f);
  EXPECT_NEAR(Position(floating.body).y, 5.0f, 1e-5f);

  // Gravity still points up, so the floating ball rises from 5 to about 6.275 once it takes part.
  world.SetUseGravity(floating.body, true);
  Run(0.5f);
  EXPECT_GT(Position(floating.body).y, 6.0f);
}

// Reaching the target takes 1 / 0.02 = 50 units/s for one step. That speed must not remain
// afterwards, while the body's own 2 along z goes on throughout and gives 0.04 in the step.
TEST_F(PhysicsWorldTest, MovePositionReachesTheTargetInOneStepAndGivesBackOwnVelocity) {
  BodyDesc desc = Weightless();
  desc.velocity = {0, 0, 2};
  Thing crate = Crate({0, 0, 0}, glm::vec3(1.0f), desc);

  world.MovePosition(crate.body, {1, 0, 0});
  EXPECT_NEAR(Position(crate.body).x, 0.0f, 1e-6f);  // nothing happens before the step
  world.Step(kDt);
  EXPECT_NEAR(Position(crate.body).x, 1.0f, 1e-4f);
  EXPECT_NEAR(Position(crate.body).z, 2.0f * kDt, 1e-4f);
  EXPECT_NEAR(world.GetVelocity(crate.body).x, 0.0f, 1e-4f);
  EXPECT_NEAR(world.GetVelocity(crate.body).z, 2.0f, 1e-4f);

  // The target counts for one step: a second step must neither repeat the move nor coast on from
  // it.
  world.Step(kDt);
  EXPECT_NEAR(Position(crate.body).x, 1.0f, 1e-4f);
}

// Asks for 0.1 per step, 10 units in all, which would carry the crate far past the wall. With the
// face at 2.5 and a half width of 0.5 the centre should stop at 2.0; the bounds allow slight
// overlap or gap.
TEST_F(PhysicsWorldTest, MovePositionIntoAWallIsStoppedAndDoesNotBounceBack) {
  Floor();
  StaticBox({3, 2, 0}, {1, 4, 10});  // its face at x = 2.5
  Thing crate = Crate({0, 0.5f, 0});
  for (int i = 0; i < 100; ++i) {
    glm::vec3 p = Position(crate.body);
    world.MovePosition(crate.body, p + glm::vec3(5.0f * kDt, 0, 0));
    world.Step(kDt);
  }
  float x = Position(crate.body).x;
  EXPECT_LT(x, 2.05f);
  EXPECT_GT(x, 1.9f);

  // Runs on with no targets, to show that pushing into the wall has stored no speed that would now
  // throw the crate back.
  Run(1.0f);
  EXPECT_NEAR(Position(crate.body).x, x, 0.05f);
  EXPECT_NEAR(Position(crate.body).y, 0.5f, 0.05f);
}

// The player is asked to go 0.06 per step, 6 units in all, and may lose some of it to the push.
// Two touching unit crates have centres 1 apart, so 0.9 allows a little overlap but not passing
// through.
TEST_F(PhysicsWorldTest, MovePositionPushesALighterBody) {
  Floor();
  BodyDesc heavy;
  heavy.mass = 10.0f;
  heavy.constraints = Constraints::FreezeRotation;
  Thing player = Crate({0, 0.5f, 0}, glm::vec3(1.0f), heavy);
  BodyDesc light;
  light.mass = 0.2f;
  Thing box = Crate({2, 0.5f, 0}, glm::vec3(1.0f), light);
  for (int i = 0; i < 100; ++i) {
    world.MovePosition(player.body, Position(player.body) + glm::vec3(3.0f * kDt, 0, 0));
    world.Step(kDt);
  }
  EXPECT_GT(Position(player.body).x, 5.0f);
  EXPECT_GT(Position(box.body).x, Position(player.body).x + 0.9f);
}

TEST_F(PhysicsWorldTest, KinematicMovePositionGoesExactlyThereAndPushesDynamicBodies) {
  Floor();
  Thing pusher = Crate({0, 0.5f, 0}, glm::vec3(1.0f), Kinematic());
  Thing box = Crate({2, 0.5f, 0});
  for (int i = 1; i <= 100; ++i) {
    // Targets are absolute, so errors do not add up: the last is 0.04 · 100 = 4, and each step's
    // 0.04 over 0.02 s reads back as a velocity of 2.
    world.MovePosition(pusher.body, {2.0f * kDt * static_cast<float>(i), 0.5f, 0});
    world.Step(kDt);
    // The kinematic pusher counts as moved like a dynamic body. The box must be listed from the
    // first step, although the pusher needs about 25 steps to close the gap of 1 between them.
    ASSERT_EQ(world.MovedBodies().size(), 2u);
  }
  EXPECT_NEAR(Position(pusher.body).x, 4.0f, 1e-4f);
  EXPECT_NEAR(Position(pusher.body).y, 0.5f, 1e-4f);
  EXPECT_NEAR(world.GetVelocity(pusher.body).x, 2.0f, 1e-3f);
  EXPECT_GT(Position(box.body).x, 4.9f);
}

TEST_F(PhysicsWorldTest, MoveRotationTurnsKinematicAndRotationFrozenBodies) {
  glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  Thing kinematic = Crate({0, 0, 0}, glm::vec3(1.0f), Kinematic());
  BodyDesc frozen = Weightless();
  // Frozen rotation holds against torques from contacts, but a turn asked for through MoveRotation
  // must still happen.
  frozen.constraints = Constraints::FreezeRotation;
  Thing player = Crate({5, 0, 0}, glm::vec3(1.0f), frozen);
  world.MoveRotation(kinematic.body, quarter);
  world.MoveRotation(player.body, quarter);
  world.Step(kDt);
  for (BodyId body : {kinematic.body, player.body}) {
    // The absolute value is needed because q and -q are the same rotation and give dot products of
    // opposite sign.
    EXPECT_NEAR(std::abs(glm::dot(world.GetBodyPose(body).rotation, quarter)), 1.0f, 1e-5f);
  }
  // A quarter turn within one step is 1.5708 / 0.02, about 78.5 rad/s.
  EXPECT_NEAR(world.GetAngularVelocity(kinematic.body).y, glm::radians(90.0f) / kDt, 1e-2f);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  glm::vec3 input;
  Constraints constraints;
  float drag;
  glm::vec3 expected;  // velocity after one step, mass 2
};
// GoogleTest finds this by argument type and prints the case's name; without it a failure would
// show the struct's raw bytes.
void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }

class ForceModeTest : public PhysicsWorldTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, GivesTheExpectedVelocityAndForcesLastOneStep) {
  const ForceCase& c = GetParam();
  BodyDesc desc = Weightless(2.0f);
  desc.constraints = c.constraints;
  desc.drag = c.drag;
  Thing crate = Crate({0, 0, 0}, glm::vec3(1.0f), desc);
  world.AddForce(crate.body, c.input, c.mode);
  world.Step(kDt);
  glm::vec3 v = world.GetVelocity(crate.body);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], c.expected[i], 1e-4f) << "axis " << i;
  world.Step(kDt);
  glm::vec3 later = world.GetVelocity(crate.body);
  // No force is left in the second step, so drag alone may change the velocity. With drag 5 each
  // step divides by 1 + 5 · 0.02 = 1.1: 10 becomes 9.0909, then 8.2645.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(later[i], c.expected[i] / (1.0f + c.drag * kDt), 1e-4f);
}

// With mass 2 and dt 0.02 an input of 10 gives 10 · 0.02 / 2 = 0.1 as a force, 10 · 0.02 = 0.2 as
// an acceleration, 10 / 2 = 5 as an impulse and 10 as a velocity change. The lambda's result
// becomes part of the test name, so case names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(
        ForceCase{"Force", ForceMode::Force, {10, 0, 0}, Constraints::None, 0, {0.1f, 0, 0}},
        ForceCase{"Acceleration", ForceMode::Acceleration, {10, 0, 0}, Constraints::None, 0, {0.2f, 0, 0}},
        ForceCase{"Impulse", ForceMode::Impulse, {10, 0, 0}, Constraints::None, 0, {5, 0, 0}},
        ForceCase{"VelocityChange", ForceMode::VelocityChange, {10, 0, 0}, Constraints::None, 0, {10, 0, 0}},
        ForceCase{"FrozenAxisDropsItsPart", ForceMode::VelocityChange, {10, 5, 0},
                  Constraints::FreezePositionX, 0, {0, 5, 0}},
        ForceCase{"FrozenAxisIgnoresForce", ForceMode::Force, {0, 100, 0}, Constraints::FreezePositionY, 0,
                  {0, 0, 0}},
        ForceCase{"DragDividesByOnePlusDragDt", ForceMode::VelocityChange, {10, 0, 0}, Constraints::None, 5,
                  {10.0f / 1.1f, 0, 0}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct ExplosionCase {
  const char* name;
  glm::vec3 body;
  float radius;
  float upwards;
  ForceMode mode;
  glm::vec3 expected;  // velocity after one step; force 10 at the origin, mass 1
};
void PrintTo(const ExplosionCase& c, std::ostream* os) { *os << c.name; }

class ExplosionTest : public PhysicsWorldTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(ExplosionTest, PushesOutwardWithLinearFalloff) {
  const ExplosionCase& c = GetParam();
  Thing ball = Ball(c.body, 0.5f, Weightless());
  world.AddExplosionForce(ball.body, 10.0f, {0, 0, 0}, c.radius, c.upwards, c.mode);
  world.Step(kDt);
  glm::vec3 v = world.GetVelocity(ball.body);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], c.expected[i], 1e-4f) << "axis " << i;
}

// Strength is 10 · (1 - distance / radius), with the distance taken to the ball's centre: at 2 of
// 5 it is 6, at 4 of 5 it is 2, and from the radius on it is 0. The upwards value changes only the
// direction: with 1 the push comes from one unit lower, along (2, 1, 0), and keeps its strength of
// 6. A radius of 0 turns the falloff off.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ExplosionTest,
    ::testing::Values(
        ExplosionCase{"Near", {2, 0, 0}, 5, 0, ForceMode::Impulse, {6, 0, 0}},
        ExplosionCase{"FarOtherSide", {-4, 0, 0}, 5, 0, ForceMode::Impulse, {-2, 0, 0}},
        ExplosionCase{"AtRadius", {5, 0, 0}, 5, 0, ForceMode::Impulse, {0, 0, 0}},
        ExplosionCase{"BeyondRadius", {0, 0, 6}, 5, 0, ForceMode::Impulse, {0, 0, 0}},
        ExplosionCase{"UpwardsModifierLifts", {2, 0, 0}, 5, 1, ForceMode::Impulse,
                      glm::vec3(2, 1, 0) * (6.0f / std::sqrt(5.0f))},
        ExplosionCase{"ForceModeOverOneStep", {2, 0, 0}, 5, 0, ForceMode::Force, {6 * kDt, 0, 0}},
        ExplosionCase{"ZeroRadiusIsFullForceAnywhere", {50, 0, 0}, 0, 0, ForceMode::Impulse, {10, 0, 0}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(PhysicsWorldTest, KinematicCanBeSwitchedOnAndOffWhileRunning) {
  Floor();
  Thing ball = Ball({0, 10, 0});
  Run(0.5f);
  // The ball is falling at about 4.9 here; going kinematic must stop it at once and hold it
  // against gravity.
  world.SetKinematic(ball.body, true);
  float y = Position(ball.body).y;
  Run(1.0f);
  EXPECT_NEAR(Position(ball.body).y, y, 1e-5f);
  EXPECT_FALSE(world.IsSleeping(ball.body));

  // A kinematic body is a solid that dynamic bodies land on without moving it.
  Thing dropped = Ball({0, y + 3, 0});
  Run(2.0f);
  // Two radii of 0.5 put the upper centre 1 above the lower one.
  EXPECT_NEAR(Position(dropped.body).y, y + 1.0f, 0.03f);
  EXPECT_NEAR(Position(ball.body).y, y, 1e-5f);

  world.SetKinematic(ball.body, false);
  // The speed it had before it became kinematic must not come back. It starts again from rest and
  // falls about 1.275 in half a second, hence the limit of 1 below.
  EXPECT_NEAR(world.GetVelocity(ball.body).y, 0.0f, 1e-6f);
  Run(0.5f);
  EXPECT_LT(Position(ball.body).y, y - 1.0f);
}

TEST_F(PhysicsWorldTest, FrozenRotationKeepsATiltedCrateTilted) {
  Floor();
  glm::quat tilt = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
  // WithBody hands the collider's tilted pose to the body, so the body's rotation can be compared
  // with tilt directly.
  auto drop = [&](float x, Constraints constraints) {
    ColliderDesc c;
    c.pose = {{x, 2, 0}, tilt};
    BodyDesc desc;
    desc.constraints = constraints;
    return WithBody(world.CreateCollider(c), desc).body;
  };
  BodyId free = drop(-5, Constraints::None);
  BodyId frozen = drop(5, Constraints::FreezeRotation);
  Run(3.0f);
  EXPECT_NEAR(std::abs(glm::dot(world.GetBodyPose(frozen).rotation, tilt)), 1.0f, 1e-5f);
  // The free crate tips over onto a face: its up axis ends a multiple of 90° from world up.
  glm::vec3 up = world.GetBodyPose(free).rotation * glm::vec3(0, 1, 0);
  // Whichever face it lands on, one component of the up axis is then close to ±1. At the starting
  // tilt the largest is cos 30° = 0.866, so a crate that never tipped over would fail the check.
  float largest = std::max({std::abs(up.x), std::abs(up.y), std::abs(up.z)});
  EXPECT_GT(largest, 0.99f);
}

TEST_F(PhysicsWorldTest, AStaticColliderGivenABodyAtRunTimeFallsAndStaysWhereItLands) {
  Floor();
  ColliderId crate = StaticBox({0, 3, 0}, glm::vec3(1.0f));
  Run(0.5f);
  EXPECT_NEAR(world.GetColliderPose(crate).position.y, 3.0f, 1e-6f);
  EXPECT_TRUE(world.GetColliderBody(crate).IsNull());

  BodyDesc desc;
  // The body is created at the collider's own place, so attaching it adds no offset and both fall
  // together.
  desc.pose.position = {0, 3, 0};
  BodyId body = world.CreateBody(desc);
  world.AttachCollider(crate, body);
  EXPECT_EQ(world.GetColliderBody(crate), body);
  Run(2.0f);
  EXPECT_NEAR(world.GetColliderPose(crate).position.y, 0.5f, 0.02f);

  // Destroying a body does not destroy its collider: it becomes static again where it landed, and
  // the ray finds its top at 0.5 + 0.5 = 1.
  world.DestroyBody(body);
  EXPECT_TRUE(world.GetColliderBody(crate).IsNull());
  auto hit = world.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, crate);
  EXPECT_NEAR(hit->point.y, 1.0f, 0.02f);
}

TEST_F(PhysicsWorldTest, CollidersKeepTheirOffsetFromTheBody) {
  Floor();
  BodyDesc desc;
  desc.pose.position = {0, 3, 0};
  // The box reaches the floor first, since the sphere's lowest point is half a unit higher. Free
  // rotation would then let the body tip over towards the sphere and spoil the heights checked
  // below.
  desc.constraints = Constraints::FreezeRotation;
  BodyId body = world.CreateBody(desc);
  ColliderDesc left, right;
  left.pose.position = {-1, 3, 0};
  right.pose.position = {1, 3, 0};
  right.shape = SphereShape{{0, 0.5f, 0}, 0.5f};  // sits half a unit above its frame
  ColliderId a = world.CreateCollider(left);
  ColliderId b = world.CreateCollider(right);
  world.AttachCollider(a, body);
  world.AttachCollider(b, body);
  Run(2.0f);
  // The box rests on the floor; the body and both frames dropped by the same amount.
  EXPECT_NEAR(world.GetColliderPose(a).position.y, 0.5f, 0.02f);
  EXPECT_NEAR(world.GetColliderPose(b).position.x, 1.0f, 1e-4f);
  EXPECT_NEAR(world.GetColliderPose(b).position.y, 0.5f, 0.02f);
  EXPECT_NEAR(Position(body).y, 0.5f, 0.02f);
  // Mass is shared out by volume: the box has 1 at x = -1, the sphere 4/3 · π · 0.5³ = 0.5236 at x
  // = 1. The centre lies 0.5236 / 1.5236 of the way across, at about x = -0.313.
  EXPECT_NEAR(world.GetCenterOfMass(body).x, -1.0f + 2.0f * (0.5236f / (1.0f + 0.5236f)), 1e-3f);
}

TEST_F(PhysicsWorldTest, ASingleTurnedColliderKeepsItsOffsetFromTheBody) {
  Floor();
  glm::quat turned = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
  BodyDesc desc;
  desc.pose.position = {0, 3, 0};
  BodyId body = world.CreateBody(desc);
  ColliderDesc crate;
  crate.pose = {{1, 3, 0}, turned};
  crate.shape = BoxShape{{0, 0.5f, 0}, glm::vec3(1.0f)};
  ColliderId id = world.CreateCollider(crate);
  world.AttachCollider(id, body);
  EXPECT_NEAR(world.GetCenterOfMass(body).x, 1.0f, 1e-5f);
  // The box's centre is half a unit above its frame at y = 3, and a turn about the y axis leaves
  // that offset as it is.
  EXPECT_NEAR(world.GetCenterOfMass(body).y, 3.5f, 1e-5f);
  Run(2.0f);
  // The box's bottom rests on the floor: its frame at y = 0, the body's too.
  Pose p = world.GetBodyPose(body);
  EXPECT_NEAR(p.position.x, 0.0f, 1e-3f);
  EXPECT_NEAR(p.position.y, 0.0f, 0.02f);
  // |w| = 1 means no rotation: the 45° belongs to the collider's offset and must not show up in
  // the body's pose.
  EXPECT_NEAR(std::abs(p.rotation.w), 1.0f, 1e-4f);
  Pose c = world.GetColliderPose(id);
  EXPECT_NEAR(c.position.x, 1.0f, 1e-3f);
  EXPECT_NEAR(std::abs(glm::dot(c.rotation, turned)), 1.0f, 1e-4f);
}

// ---- layers ----

TEST_F(PhysicsWorldTest, Layer10PassesThroughAFloorOnALayerItDoesNotHit) {
  world.SetLayerCollision(10, 11, false);
  EXPECT_FALSE(world.GetLayerCollision(11, 10));
  EXPECT_TRUE(world.GetLayerCollision(10, 0));
  // Two separate floors, spanning x = -15 to -5 on layer 11 and 5 to 15 on layer 0. The same kind
  // of ball falls through one and lands on the other.
  Floor(11, -10, 10);
  Floor(0, 10, 10);
  Thing through = Ball({-10, 3, 0}, 0.5f, {}, 10);
  Thing rests = Ball({10, 3, 0}, 0.5f, {}, 10);
  Run(2.0f);
  EXPECT_LT(Position(through.body).y, -3.0f);
  EXPECT_NEAR(Position(rests.body).y, 0.5f, 0.02f);

  // Changing the matrix while running applies to pairs that already touch.
  world.SetLayerCollision(10, 0, false);
  Run(1.0f);
  EXPECT_LT(Position(rests.body).y, -0.5f);
}

TEST_F(PhysicsWorldTest, LayersApplyToEachColliderOfABody) {
  world.SetLayerCollision(10, 11, false);
  Floor(11);
  BodyDesc desc;
  desc.pose.position = {0, 2, 0};
  BodyId body = world.CreateBody(desc);
  ColliderDesc ghostly, solid;
  ghostly.shape = solid.shape = SphereShape{};
  ghostly.pose.position = {-1, 2, 0};
  ghostly.layer = 10;
  solid.pose.position = {1, 2, 0};
  ColliderId left = world.CreateCollider(ghostly);
  ColliderId right = world.CreateCollider(solid);
  world.AttachCollider(left, body);
  world.AttachCollider(right, body);
  // The right sphere stands on the floor; the left one swings down through it.
  float lowestLeft = 10.0f, lowestRight = 10.0f;
  // The lowest points are tracked over 1.5 s because the body keeps swinging, so its final pose
  // alone would not show what each sphere passed through or was held by.
  for (int i = 0; i < 75; ++i) {
    world.Step(kDt);
    lowestLeft = std::min(lowestLeft, world.GetColliderPose(left).position.y);
    lowestRight = std::min(lowestRight, world.GetColliderPose(right).position.y);
  }
  EXPECT_LT(lowestLeft, -1.0f);
  EXPECT_GT(lowestRight, 0.4f);
}

// ---- triggers ----

class TriggerTest : public PhysicsWorldTest {
 protected:
  // Steps once and appends this step's events.
  void StepAndCollect() {
    // TriggerEvents holds the events of this step alone, so a test that stepped twice between
    // reads would lose some.
    world.Step(kDt);
    for (const TriggerEvent& e : world.TriggerEvents()) events.push_back(e);
  }
  std::vector<TriggerPhase> Phases() const {
    std::vector<TriggerPhase> out;
    for (const TriggerEvent& e : events) out.push_back(e.phase);
    return out;
  }
  std::vector<TriggerEvent> events;
};

using enum TriggerPhase;

class TriggerWalkTest : public TriggerTest, public ::testing::WithParamInterface<bool> {};

// Run with the zone as trigger and the mover solid, then the other way round. Events must name the
// trigger first in both, whichever of the two moves.
TEST_P(TriggerWalkTest, EntersOncePerVisitAndLeavesOnce) {
  bool moverIsTrigger = GetParam();
  ColliderDesc zone;
  zone.shape = BoxShape{{0, 0, 0}, {2, 2, 2}};
  zone.isTrigger = !moverIsTrigger;
  zone.userData = 7;
  ColliderId still = world.CreateCollider(zone);
  ColliderDesc moving;
  moving.shape = SphereShape{};
  moving.pose.position = {-5, 0, 0};
  moving.isTrigger = moverIsTrigger;
  moving.userData = 9;
  Thing mover = WithBody(world.CreateCollider(moving), Kinematic());

  // There and back twice: -5 → 5 → -5 → 5, 0.2 per step, many steps inside each time.
  float x = -5.0f;
  for (int leg = 0; leg < 3; ++leg) {
    float dir = leg % 2 == 0 ? 1.0f : -1.0f;
    // 50 steps of 0.2 cover the 10 units of one leg, so each of the three legs crosses the zone
    // once. The steps spent inside must add no events between Enter and Exit.
    for (int i = 0; i < 50; ++i) {
      x += dir * 0.2f;
      world.MovePosition(mover.body, {x, 0, 0});
      StepAndCollect();
    }
  }
  EXPECT_EQ(Phases(), (std::vector<TriggerPhase>{Enter, Exit, Enter, Exit, Enter, Exit}));
  ColliderId trigger = moverIsTrigger ? mover.collider : still;
  ColliderId other = moverIsTrigger ? still : mover.collider;
  for (const TriggerEvent& e : events) {
    EXPECT_EQ(e.trigger, trigger);
    EXPECT_EQ(e.other, other);
    EXPECT_EQ(e.triggerUserData, moverIsTrigger ? 9u : 7u);
    EXPECT_EQ(e.otherUserData, moverIsTrigger ? 7u : 9u);
  }
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerWalkTest, ::testing::Bool(),
                         [](const auto& param_info) { return param_info.param ? "MovingTrigger" : "MovingSolid"; });

struct PairCase {
  const char* name;
  bool triggerOnBody;
  bool otherOnBody;
  bool otherIsTrigger;
  bool expectEnter;
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class TriggerPairTest : public TriggerTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairTest, NeedsABodyOnOneSideAndOneSolidCollider) {
  const PairCase& c = GetParam();
  auto make = [&](bool trigger, bool onBody, float x) {
    // Unit boxes centred 0.5 apart overlap by half, so whether an event comes depends only on the
    // kinds of the pair.
    ColliderId id = StaticBox({x, 0, 0}, glm::vec3(1.0f), 0, trigger);
    if (onBody) WithBody(id, Kinematic());
    return id;
  };
  make(true, c.triggerOnBody, 0.0f);
  make(c.otherIsTrigger, c.otherOnBody, 0.5f);
  StepAndCollect();
  EXPECT_EQ(events.size(), c.expectEnter ? 1u : 0u);
}

// A pair reports when at least one side has a body and exactly one side is a trigger. Kinematic
// bodies are enough, even against a static collider.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPairTest,
    ::testing::Values(PairCase{"StaticAndStatic", false, false, false, false},
                      PairCase{"StaticTriggerBodySolid", false, true, false, true},
                      PairCase{"BodyTriggerStaticSolid", true, false, false, true},
                      PairCase{"BodyTriggerBodySolid", true, true, false, true},
                      PairCase{"TwoTriggers", true, true, true, false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Brackets the surface by 0.05 on each side: at 1.55 a half size of 0.5 ends at 1.05, just clear
// of the face at 1, and at 1.45 it ends at 0.95, just inside. A collision margin counted as
// overlap would fire too early.
TEST_F(TriggerTest, OverlapStartsAtTheSurface) {
  StaticBox({0, 0, 0}, glm::vec3(2.0f), 0, true);  // faces at ±1
  Thing ball = Ball({1.55f, 0, 0}, 0.5f, Kinematic());
  Thing crate = Crate({0, 1.55f, 0}, glm::vec3(1.0f), Kinematic());
  StepAndCollect();
  EXPECT_TRUE(events.empty());
  world.SetBodyPose(ball.body, {{1.45f, 0, 0}, {}});
  world.SetBodyPose(crate.body, {{0, 1.45f, 0}, {}});
  StepAndCollect();
  EXPECT_EQ(Phases(), (std::vector<TriggerPhase>{Enter, Enter}));
}

TEST_F(TriggerTest, CollidersOfOneBodyDoNotTriggerEachOther) {
  ColliderId trigger = StaticBox({0, 0, 0}, glm::vec3(1.0f), 0, true);
  Thing thing = WithBody(trigger, Kinematic());
  // The overlap, the body and the single trigger would make a reporting pair, were both colliders
  // not on the same body.
  world.AttachCollider(StaticBox({0.5f, 0, 0}, glm::vec3(1.0f)), thing.body);
  StepAndCollect();
  EXPECT_TRUE(events.empty());
}

TEST_F(TriggerTest, DisabledCollidersAreOutAndLeavingThatWayIsAnExit) {
  ColliderId zone = StaticBox({0, 0, 0}, {4, 4, 4}, 0, true);
  world.SetColliderEnabled(zone, false);
  Thing ball = Ball({0, 0, 0}, 0.5f, Kinematic());
  StepAndCollect();
  EXPECT_TRUE(events.empty());

  world.SetColliderEnabled(zone, true);
  StepAndCollect();
  world.SetColliderEnabled(ball.collider, false);
  StepAndCollect();
  // A second step with the ball still disabled, to show that the exit is not reported again.
  StepAndCollect();
  world.SetColliderEnabled(ball.collider, true);
  StepAndCollect();
  EXPECT_EQ(Phases(), (std::vector<TriggerPhase>{Enter, Exit, Enter}));

  // A collider destroyed inside leaves too; the exit still names it by its old handle.
  events.clear();
  world.SetColliderUserData(ball.collider, 42);
  // Steps without collecting, so events stays empty and the one entry found later must come from
  // the destruction.
  world.Step(kDt);
  world.DestroyCollider(ball.collider);
  StepAndCollect();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, Exit);
  EXPECT_EQ(events[0].other, ball.collider);
  // The collider is gone by now, so its user data has to be kept for the exit; a receiver could
  // not look it up through the dead handle.
  EXPECT_EQ(events[0].otherUserData, 42u);
  EXPECT_FALSE(world.IsValid(events[0].other));
}

TEST_F(TriggerTest, ADisabledBodyIsOutOfTheWorldUntilEnabledAgain) {
  Floor();
  StaticBox({0, 5, 0}, glm::vec3(4.0f), 0, true);
  Thing ball = Ball({0, 5, 0});
  // Set before the body is disabled, to show that the velocity is kept while it is out and comes
  // back unchanged.
  world.SetVelocity(ball.body, {0, 1, 0});
  world.SetBodyEnabled(ball.body, false);
  for (int i = 0; i < 25; ++i) StepAndCollect();
  EXPECT_TRUE(events.empty());
  EXPECT_NEAR(Position(ball.body).y, 5.0f, 1e-6f);
  // The ray passes the trigger box, the disabled ball and ends at the floor, so a disabled body is
  // out for queries as well as for motion.
  auto hit = world.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);

  world.SetBodyEnabled(ball.body, true);
  EXPECT_NEAR(world.GetVelocity(ball.body).y, 1.0f, 1e-6f);
  for (int i = 0; i < 100; ++i) StepAndCollect();
  EXPECT_NEAR(Position(ball.body).y, 0.5f, 0.02f);
  // The entry comes from being enabled inside the box, which spans y = 3 to 7; the exit comes as
  // the ball drops to the floor, its top at 1.
  EXPECT_EQ(Phases(), (std::vector<TriggerPhase>{Enter, Exit}));
}

// 250 steps are 5 s, long enough to land and fall asleep within the trigger. Sleeping stops the
// motion, not the overlap, so it must bring neither an Exit nor a second Enter.
TEST_F(TriggerTest, ABodyThatFallsAsleepInsideStaysInside) {
  Floor();
  StaticBox({0, 0.5f, 0}, {4, 1, 4}, 0, true);
  Thing ball = Ball({0, 3, 0});
  for (int i = 0; i < 250; ++i) StepAndCollect();
  EXPECT_TRUE(world.IsSleeping(ball.body));
  EXPECT_EQ(Phases(), (std::vector<TriggerPhase>{Enter}));
}

TEST_F(TriggerTest, LayersThatDoNotCollideDoNotTrigger) {
  world.SetLayerCollision(10, 11, false);
  ColliderId blind = StaticBox({0, 0, 0}, glm::vec3(2.0f), 11, true);
  ColliderId seeing = StaticBox({0, 0, 0}, glm::vec3(2.0f), 12, true);
  // Both triggers hold the ball equally, so the layer matrix alone decides which of them reports.
  Ball({0, 0, 0}, 0.5f, Kinematic(), 10);
  StepAndCollect();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].trigger, seeing);
  EXPECT_NE(events[0].trigger, blind);
}

// ---- raycasts ----

TEST_F(PhysicsWorldTest, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
  ColliderId near = StaticBox({5, 0, 0}, glm::vec3(1.0f), 1);
  ColliderId far = StaticBox({10, 0, 0}, glm::vec3(1.0f), 2);
  StaticBox({2, 0, 0}, glm::vec3(1.0f), 1, true);  // a trigger
  ColliderId off = StaticBox({3, 0, 0}, glm::vec3(1.0f), 1);
  world.SetColliderEnabled(off, false);
  world.SetColliderUserData(near, 5);

  // The direction has length 2, yet the distance must come back as 4.5 in world units, so its
  // length may not scale the result. The trigger at 2 and the disabled box at 3 are both passed
  // over.
  auto hit = world.Raycast({0, 0, 0}, {2, 0, 0}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, near);
  EXPECT_EQ(hit->colliderUserData, 5u);
  EXPECT_TRUE(hit->body.IsNull());
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);

  hit = world.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, 1u << 2);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, far);
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);

  // The nearest solid face is at 4.5, beyond the reach of 4.
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 4.0f));
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, 1u << 3));
  // The last argument lets rays hit triggers, so the one at 2 is now first, with its face at 2 -
  // 0.5 = 1.5.
  hit = world.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, kAllLayers, true);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
}

TEST_F(PhysicsWorldTest, RaycastNamesTheColliderOfABodyItHit) {
  BodyId body = world.CreateBody(Weightless());
  ColliderId low = StaticBox({0, 0, 0}, glm::vec3(1.0f), 1);
  ColliderId high = StaticBox({0, 3, 0}, glm::vec3(1.0f), 2);
  world.AttachCollider(low, body);
  world.AttachCollider(high, body);
  world.SetBodyUserData(body, 77);

  auto hit = world.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, high);
  EXPECT_EQ(hit->body, body);
  EXPECT_EQ(world.GetBodyUserData(hit->body), 77u);
  // With layer 1 alone in the mask the ray must pass the upper box and name the lower one:
  // filtering works per collider, though both belong to one body.
  hit = world.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, 1u << 1);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, low);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);

  // Moving the body moves what rays see, before any step.
  world.SetBodyPose(body, {{0, -5, 0}, {}});
  hit = world.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(hit);
  // The upper box keeps its offset of 3 from the body: -5 + 3 + 0.5 = -1.5.
  EXPECT_NEAR(hit->point.y, -1.5f, 1e-3f);
}

struct ShapeCase {
  const char* name;
  ColliderShape shape;
  glm::quat rotation;
  glm::vec3 scale;
  float rayX;                 // a ray straight down at this x
  // Empty when the ray must miss the shape.
  std::optional<float> top;   // where it meets the shape
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ShapeTest : public PhysicsWorldTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, SizeCentreScaleAndAxisShapeTheCollider) {
  const ShapeCase& c = GetParam();
  ColliderDesc desc;
  desc.shape = c.shape;
  desc.pose.rotation = c.rotation;
  desc.scale = c.scale;
  world.CreateCollider(desc);
  auto hit = world.Raycast({c.rayX, 50, 0}, {0, -1, 0}, 100.0f);
  // Stops the test on a mismatch, so *c.top is read only when it holds a value.
  ASSERT_EQ(hit.has_value(), c.top.has_value());
  if (hit) {
    EXPECT_NEAR(hit->point.y, *c.top, 5e-3f);
  }
}

// The scalar part comes first in this glm constructor, so this is the identity.
const glm::quat kNoTurn{1, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"BoxCentre", BoxShape{{0, 1, 0}, {1, 2, 1}}, kNoTurn, {1, 1, 1}, 0, 2.0f},
        ShapeCase{"BoxScaled", BoxShape{{0, 1, 0}, {1, 1, 1}}, kNoTurn, {1, 2, 1}, 0, 3.0f},
        ShapeCase{"BoxTurned", BoxShape{{0, 0, 0}, {4, 1, 1}},
                  glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)), {1, 1, 1}, 0, 2.0f},
        ShapeCase{"SphereTakesLargestScale", SphereShape{{0, 0, 0}, 0.5f}, kNoTurn, {1, 1, 3}, 0, 1.5f},
        ShapeCase{"CapsuleAlongY", CapsuleShape{{0, 0, 0}, 0.5f, 2.0f, 1}, kNoTurn, {1, 2, 1}, 0, 2.0f},
        ShapeCase{"CapsuleAlongXBody", CapsuleShape{{0, 0, 0}, 0.5f, 4.0f, 0}, kNoTurn, {1, 1, 1}, 1.4f, 0.5f},
        ShapeCase{"CapsuleAlongXEnd", CapsuleShape{{0, 0, 0}, 0.5f, 4.0f, 0}, kNoTurn, {1, 1, 1}, 2.1f,
                  std::nullopt},
        ShapeCase{"CapsuleAlongZ", CapsuleShape{{0, 0, 0}, 0.5f, 4.0f, 2}, kNoTurn, {1, 1, 1}, 0.6f,
                  std::nullopt},
        ShapeCase{"ShorterThanItsCapsIsASphere", CapsuleShape{{0, 0, 0}, 1.0f, 0.5f, 1}, kNoTurn, {1, 1, 1},
                  0, 1.0f}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// ---- handles and bad input ----

TEST_F(PhysicsWorldTest, StaleHandlesAreIgnoredEvenWhenTheirSlotIsReused) {
  Floor();
  ColliderId old = StaticBox({0, 5, 0}, glm::vec3(1.0f));
  world.DestroyCollider(old);
  ColliderDesc fresh;
  fresh.shape = SphereShape{};
  fresh.pose.position = {0, 5, 0};
  fresh.userData = 3;
  ColliderId reused = world.CreateCollider(fresh);
  // The rest of the test means something only if the slot really is shared: old and reused then
  // differ in something other than the index.
  ASSERT_EQ(reused.index, old.index);
  EXPECT_FALSE(world.IsValid(old));
  EXPECT_TRUE(world.IsValid(reused));

  BodyId oldBody = world.CreateBody({});
  world.DestroyBody(oldBody);
  BodyDesc high;
  high.pose.position = {0, 5, 0};
  BodyId body = world.CreateBody(high);
  ASSERT_EQ(body.index, oldBody.index);

  // Each call goes through a dead handle and a null one. If only the index were looked at, these
  // calls would disable, move or destroy the new sphere in the same slot, which the checks after
  // the loops would show.
  for (ColliderId id : {old, ColliderId{}}) {
    world.SetColliderEnabled(id, false);
    world.SetColliderLayer(id, 5);
    world.SetColliderPose(id, {{100, 0, 0}, {}});
    world.SetColliderUserData(id, 9);
    world.SetTrigger(id, true);
    world.AttachCollider(id, body);
    world.DestroyCollider(id);
    EXPECT_EQ(world.GetColliderUserData(id), 0u);
  }
  for (BodyId id : {oldBody, BodyId{}}) {
    world.SetKinematic(id, true);
    world.SetUseGravity(id, false);
    world.AddForce(id, {0, 1000, 0}, ForceMode::Impulse);
    // Here the collider is valid and the body is not; the sphere must stay without a body, as
    // checked below.
    world.AttachCollider(reused, id);
    world.DestroyBody(id);
    EXPECT_EQ(world.GetVelocity(id), glm::vec3(0.0f));
    EXPECT_FALSE(world.IsSleeping(id));
  }
  EXPECT_TRUE(world.IsColliderEnabled(reused));
  EXPECT_EQ(world.GetColliderLayer(reused), 0);
  EXPECT_FALSE(world.IsTrigger(reused));
  EXPECT_EQ(world.GetColliderUserData(reused), 3u);
  EXPECT_TRUE(world.GetColliderBody(reused).IsNull());

  // The live handles still work after all the ignored calls: the body falls from 5 and comes to
  // rest on the floor.
  world.AttachCollider(reused, body);
  Run(2.0f);
  EXPECT_NEAR(Position(body).y, 0.5f, 0.02f);
}

TEST_F(PhysicsWorldTest, BadValuesAreReportedByNameAndReplacedBySafeOnes) {
  Log log;
  // The current log is a global pointer to a local object, so it has to be set back to null before
  // this function returns.
  Log::SetCurrent(&log);
  ColliderDesc crate;
  crate.name = "Level/Crate";
  crate.shape = BoxShape{{0, 0, 0}, {-2, 1, 1}};
  crate.layer = 40;
  ColliderId id = world.CreateCollider(crate);
  // The replaced value is the bad direction alone: the capsule itself is taken, with direction 1
  // (along y) in place of 5.
  world.SetColliderShape(id, CapsuleShape{{0, 0, 0}, 0.5f, 2.0f, 5});
  BodyDesc boulder;
  boulder.mass = 0.0f;
  boulder.name = "Level/Boulder";
  BodyId body = world.CreateBody(boulder);
  world.SetDrag(body, -1.0f);
  world.Step(0.0f);
  Log::SetCurrent(nullptr);

  const MemoryLogSink& m = log.Memory();
  EXPECT_TRUE(m.Contains(LogLevel::Error, "collider 'Level/Crate': box size x -2 is negative"));
  EXPECT_TRUE(m.Contains(LogLevel::Error, "collider 'Level/Crate': layer 40 is outside 0..31"));
  EXPECT_TRUE(m.Contains(LogLevel::Error, "collider 'Level/Crate': capsule direction 5"));
  EXPECT_TRUE(m.Contains(LogLevel::Error, "body 'Level/Boulder': mass 0 is not a positive number"));
  EXPECT_TRUE(m.Contains(LogLevel::Error, "body 'Level/Boulder': drag -1"));
  EXPECT_TRUE(m.Contains(LogLevel::Error, "step of 0 s"));
  EXPECT_EQ(world.GetColliderLayer(id), 0);
  EXPECT_EQ(std::get<CapsuleShape>(world.GetColliderShape(id)).direction, 1);
  EXPECT_EQ(world.GetMass(body), 1.0f);
  EXPECT_EQ(world.GetDrag(body), 0.0f);
}

TEST_F(PhysicsWorldTest, NonFiniteValuesAreReportedByNameAndChangeNothing) {
  Log log;
  Log::SetCurrent(&log);
  const float nan = std::nanf("");
  // One bad component is enough to refuse the whole vector; x and z are finite and must not be
  // taken on their own.
  const glm::vec3 bad{0, nan, 0};
  ColliderDesc desc;
  desc.name = "Level/Coin";
  desc.shape = SphereShape{{0, 0, 0}, 0.5f};
  desc.pose.position = bad;
  // Creation cannot keep an earlier value, so it falls back to the origin and still returns a
  // usable handle. The setters further down leave the current value alone instead.
  const ColliderId coin = world.CreateCollider(desc);
  BodyDesc ball = Weightless();
  ball.name = "Level/Ball";
  ball.pose.position = bad;
  const BodyId body = world.CreateBody(ball);
  world.SetVelocity(body, {1, 0, 0});
  world.SetBodyPose(body, Pose{bad, {1, 0, 0, 0}});
  world.SetColliderPose(coin, Pose{bad, {1, 0, 0, 0}});
  world.SetVelocity(body, bad);
  world.SetAngularVelocity(body, bad);
  world.AddForce(body, bad);
  world.Step(kDt);
  Log::SetCurrent(nullptr);

  const MemoryLogSink& m = log.Memory();
  for (const char* message :
       {"collider 'Level/Coin': position is not finite; using the origin",
        "body 'Level/Ball': position is not finite; using the origin",
        "body 'Level/Ball': position is not finite; pose not changed",
        "collider 'Level/Coin': position is not finite; pose not changed",
        "body 'Level/Ball': velocity is not finite; not changed",
        "body 'Level/Ball': angular velocity is not finite; not changed",
        "body 'Level/Ball': force is not finite; ignored"})
    EXPECT_TRUE(m.Contains(LogLevel::Error, message)) << message;
  EXPECT_EQ(world.GetColliderPose(coin).position, glm::vec3(0.0f));
  // One step at velocity 1 from the origin gives 0.02. A NaN that had slipped in through any of
  // the refused calls would make this comparison fail.
  EXPECT_NEAR(Position(body).x, kDt, 1e-4f) << "the last good velocity, one step";
  EXPECT_EQ(world.GetVelocity(body), glm::vec3(1, 0, 0));
  EXPECT_EQ(world.GetAngularVelocity(body), glm::vec3(0.0f));
}

}  // namespace
}  // namespace engine::physics
