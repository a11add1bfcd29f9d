// The ragdoll switch on the shipped townsman: kinematic bones with the animator on, then
// dynamic bones with it off that fall and stay joined, then back; and a death that falls
// as a ragdoll through the clip's event.
#include <gtest/gtest.h>

#include <map>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "level/CharacterRagdoll.h"
#include "level/CitizenController.h"
#include "support/PlayScene.h"

namespace {

using palvo_test::PlayScene;
using Vantor::Casual::SDK::HumanRagdoll;
using Vantor::Palvo::CharacterRagdoll;

class RagdollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Hub();
    s.Spawn("templates/level/Ground");
    townsman = s.Spawn("templates/level/Citizen", {0, 0, 0});
    ragdoll = townsman->GetComponent<CharacterRagdoll>();
    animator = townsman->GetComponent<engine::Animator>();
    s.Frames(2);
  }
  static void ExpectAnimated(const HumanRagdoll& r, engine::Animator* animator) {
    EXPECT_TRUE(animator->enabled());
    for (const auto& b : r.Bones()) {
      EXPECT_TRUE(b.Rigidbody->isKinematic()) << static_cast<int>(b.Bone);
      EXPECT_FALSE(b.Collider->enabled()) << static_cast<int>(b.Bone);
    }
  }
  // Each bone is still where its joint holds it: its origin at the point of its parent
  // bone where it was attached.
  void ExpectJoined() {
    for (const auto& b : ragdoll->Ragdoll()->Bones()) {
      engine::Transform& bone = b.Rigidbody->transform();
      auto* joint = bone.gameObject().GetComponent<engine::Joint>();
      if (!joint) continue;
      ASSERT_TRUE(joint->connectedBody) << bone.gameObject().name();
      EXPECT_TRUE(joint->IsActing()) << bone.gameObject().name();
      const glm::vec3 anchor = bone.TransformPoint(joint->anchor);
      const glm::vec3 held = joint->connectedBody->transform().TransformPoint(rest_.at(bone.gameObject().name()));
      EXPECT_LT(glm::length(anchor - held), 0.08f) << bone.gameObject().name();
    }
  }
  PlayScene s;
  engine::GameObject* townsman = nullptr;
  CharacterRagdoll* ragdoll = nullptr;
  engine::Animator* animator = nullptr;
  std::map<std::string, glm::vec3> rest_;  // each bone's origin in its parent bone's frame
};

TEST_F(RagdollTest, TheSwitchGoesBothWaysAndTheFallenBonesStayJoined) {
  ASSERT_TRUE(ragdoll && animator);
  ragdoll->PrepareRagdoll();
  ASSERT_NE(ragdoll->Ragdoll(), nullptr);
  const HumanRagdoll& r = *ragdoll->Ragdoll();
  EXPECT_EQ(r.Bones().size(), 11u) << "pelvis, spine, head and two arms and legs of two parts";
  ExpectAnimated(r, animator);
  for (const auto& b : r.Bones()) {
    engine::Transform& t = b.Rigidbody->transform();
    rest_[t.gameObject().name()] = t.localPosition();
  }
  const float hipsBefore = animator->GetBoneTransform(engine::HumanBone::Hips)->position().y;
  s.Seconds(0.5);
  EXPECT_NEAR(animator->GetBoneTransform(engine::HumanBone::Hips)->position().y, hipsBefore, 0.05f)
      << "animated bones do not fall";

  ragdoll->FallAsRagdoll();
  EXPECT_FALSE(animator->enabled());
  for (const auto& b : r.Bones()) {
    EXPECT_FALSE(b.Rigidbody->isKinematic());
    EXPECT_TRUE(b.Collider->enabled());
  }
  s.Seconds(2.5);
  EXPECT_LT(animator->GetBoneTransform(engine::HumanBone::Head)->position().y, 0.8f) << "the body lies on the ground";
  EXPECT_GT(animator->GetBoneTransform(engine::HumanBone::Head)->position().y, 0.0f) << "on it, not through it";
  ExpectJoined();

  HumanRagdoll::DisabledRagdoll(animator, r.Bones());
  ExpectAnimated(r, animator);
  s.Frames(3);
  ExpectAnimated(r, animator);
}

TEST_F(RagdollTest, ADeathFallsAsARagdoll) {
  townsman->GetComponent<Vantor::Palvo::CitizenController>()->PlayAnim("Death1");
  s.Frames(2);
  EXPECT_TRUE(ragdoll->IsRagdoll());
  EXPECT_FALSE(animator->enabled());
  s.Seconds(2);
  EXPECT_LT(animator->GetBoneTransform(engine::HumanBone::Head)->position().y, 0.8f);
}

TEST_F(RagdollTest, BonesWithoutABodyOrColliderAreLeftOut) {
  // Before preparing, the rig's bones carry colliders but no bodies: nothing to collect.
  EXPECT_TRUE(HumanRagdoll::CreateRagdollBones(animator).empty());
  EXPECT_TRUE(HumanRagdoll::CreateRagdollBones(nullptr).empty());
}

}  // namespace
