// Joints as components: a hanging chain stays together, joints break above their
// force and hold below it, hinge limits stop the turn, and a joint lives through its
// bodies switching between kinematic and dynamic, leaving the world and being destroyed.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsScene.h"
#include "engine/physics/Joint.h"

namespace physglue_test {
namespace {

using namespace engine;

class JointsTest : public PhysicsScene {
 protected:
  // A 0.2 x 1 x 0.2 link whose top end is at `top`.
  GameObject* Link(const std::string& name, glm::vec3 top, float mass = 1.0f) {
    GameObject* go = Box(name, top - glm::vec3(0, 0.5f, 0), {0.2f, 1, 0.2f});
    go->AddComponent<Rigidbody>()->SetMass(mass);
    return go;
  }
  static glm::vec3 WorldPoint(GameObject* go, glm::vec3 local) { return go->transform().TransformPoint(local); }
};

TEST_F(JointsTest, AChainHungFromTheWorldStaysJoinedUnderGravity) {
  // Five links, each joined at its top to the one above; the first to the world. A
  // push sets it swinging so the joints work in every direction.
  std::vector<GameObject*> links;
  for (int i = 0; i < 5; ++i) {
    links.push_back(Link("Link" + std::to_string(i), {0, 8.0f - static_cast<float>(i), 0}));
    Joint* j = i % 2 == 0 ? static_cast<Joint*>(links.back()->AddComponent<ConeTwistJoint>())
                          : static_cast<Joint*>(links.back()->AddComponent<HingeJoint>());
    j->anchor = {0, 0.5f, 0};
    j->axis = {0, 0, 1};
    if (i > 0) j->connectedBody = Body(links[static_cast<size_t>(i - 1)]);
  }
  Seconds(0.1);
  Body(links.back())->AddForce({4, 0, 0}, ForceMode::Impulse);
  for (int second = 0; second < 3; ++second) {
    Seconds(1);
    EXPECT_NEAR(glm::length(WorldPoint(links[0], {0, 0.5f, 0}) - glm::vec3(0, 8, 0)), 0.0f, 0.05f);
    for (size_t i = 1; i < links.size(); ++i) {
      const glm::vec3 top = WorldPoint(links[i], {0, 0.5f, 0});
      const glm::vec3 bottomAbove = WorldPoint(links[i - 1], {0, -0.5f, 0});
      EXPECT_LT(glm::length(top - bottomAbove), 0.05f) << "link " << i << " after " << second + 1 << " s";
    }
  }
  // Still hanging: the last link below the first.
  EXPECT_LT(Position(links.back()).y, Position(links[0]).y);
  for (GameObject* l : links) EXPECT_TRUE(l->GetComponent<Joint>()->IsActing());
}

TEST_F(JointsTest, AJointBreaksAboveItsForceAndHoldsBelowIt) {
  struct Case {
    float breakForce;
    bool breaks;
  };
  // A 2 kg weight pulls with about 19.6 N.
  for (const Case c : {Case{5.0f, true}, Case{200.0f, false}}) {
    GameObject* weight = Link("Weight" + std::to_string(static_cast<int>(c.breakForce)), {0, 5, 0}, 2.0f);
    auto* joint = weight->AddComponent<FixedJoint>();
    joint->anchor = {0, 0.5f, 0};
    joint->breakForce = c.breakForce;
    Seconds(1);
    EXPECT_EQ(joint->IsBroken(), c.breaks) << c.breakForce;
    EXPECT_EQ(joint->IsActing(), !c.breaks);
    if (c.breaks) EXPECT_LT(Position(weight).y, 2.0f);  // it fell
    else EXPECT_NEAR(Position(weight).y, 4.5f, 0.05f);
    Destroy(weight);
    t.Frames(1);
  }
}

TEST_F(JointsTest, AHingeTurnsOnlyAboutItsAxisAndStopsAtItsLimit) {
  // A bar lying along +X, hinged to the world at its left end about Z, falls and
  // stops 30 degrees down.
  GameObject* bar = Box("Bar", {0.5f, 5, 0}, {1, 0.1f, 0.1f});
  bar->AddComponent<Rigidbody>();
  auto* hinge = bar->AddComponent<HingeJoint>();
  hinge->anchor = {-0.5f, 0, 0};
  hinge->axis = {0, 0, 1};
  hinge->useLimits = true;
  hinge->lowerAngle = -30;
  hinge->upperAngle = 30;
  Seconds(2);
  const glm::vec3 along = bar->transform().right();
  const float down = glm::degrees(std::asin(-along.y));
  EXPECT_NEAR(down, 30.0f, 4.0f);
  EXPECT_NEAR(along.z, 0.0f, 0.01f);  // no turn about any other axis
  EXPECT_NEAR(glm::length(WorldPoint(bar, {-0.5f, 0, 0}) - glm::vec3(0, 5, 0)), 0.0f, 0.03f);
}

TEST_F(JointsTest, AJointLivesThroughKinematicSwitchesLeavingTheWorldAndItsBodysEnd) {
  GameObject* upper = Link("Upper", {0, 5, 0});
  GameObject* lower = Link("Lower", {0, 4, 0});
  Body(upper)->SetIsKinematic(true);
  Body(lower)->SetIsKinematic(true);
  auto* joint = lower->AddComponent<ConeTwistJoint>();
  joint->anchor = {0, 0.5f, 0};
  joint->connectedBody = Body(upper);
  Seconds(0.5);
  EXPECT_NEAR(Position(lower).y, 3.5f, 1e-4f);  // kinematic: nothing moves
  // Dynamic: the lower link hangs from the kinematic upper one.
  Body(lower)->SetIsKinematic(false);
  Seconds(1);
  EXPECT_NEAR(Position(lower).y, 3.5f, 0.05f);
  // Both dynamic: they fall together, still joined.
  Body(upper)->SetIsKinematic(false);
  Seconds(0.5);
  EXPECT_LT(Position(upper).y, 4.0f);
  EXPECT_LT(glm::length(WorldPoint(lower, {0, 0.5f, 0}) - WorldPoint(upper, {0, -0.5f, 0})), 0.05f);
  // Deactivated and back: the joint is made again with its first rest pose.
  lower->SetActive(false);
  EXPECT_FALSE(joint->IsActing());
  lower->SetActive(true);
  Seconds(0.1);
  EXPECT_TRUE(joint->IsActing());
  // The connected body's end takes the joint out of the world; nothing dangles.
  Destroy(upper);
  Seconds(0.2);
  EXPECT_FALSE(joint->IsActing());
  EXPECT_LT(Position(lower).y, 3.0f);
}

TEST_F(JointsTest, BodiesOfOneCollisionGroupPassThroughEachOther) {
  // A ball dropped on another resting one: it stays on top unless both share a group.
  for (const uint32_t group : {0u, 7u}) {
    GameObject* floor = Floor();
    GameObject* lower = Ball("Lower", {0, 0.5f, 0});
    GameObject* upper = Ball("Upper", {0, 2.5f, 0});
    Body(lower)->SetCollisionGroup(group);
    Body(upper)->SetCollisionGroup(group);
    Seconds(2);
    if (group == 0) EXPECT_NEAR(Position(upper).y, 1.5f, 0.05f);
    else EXPECT_NEAR(Position(upper).y, 0.5f, 0.05f);
    for (GameObject* go : {floor, lower, upper}) Destroy(go);
    t.Frames(1);
  }
}

}  // namespace
}  // namespace physglue_test
