// Keys in levels: walking into one gives one key, one camera jolt, one buzz and one
// burst, and the key is gone; the shipped levels carry keys to be had by playing.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "core/SpecificConfigurationProfile.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/setup/StandardModules.h"
#include "engine/vcam/ImpulseManager.h"
#include "feedback/VibrationController.h"
#include "feedback/VirtualCameraShakeController.h"
#include "gui/ParticleController.h"
#include "skins/mechanics/CollectibleKeyComponent.h"
#include "support/PlayScene.h"

namespace {

using palvo_test::PlayScene;
using Vantor::Casual::SDK::ParticleController;
using Vantor::Casual::SDK::SpecificConfigurationProfile;
using Vantor::Casual::SDK::VibrationController;
using Vantor::Casual::SDK::VirtualCameraShakeController;
using Vantor::Casual::SDK::Mechanics::CollectibleKeyComponent;

// The key is spawned on the player's own position, so the trigger fires without any movement or
// input. The vibration, particle and shake controllers are created by hand first, since each one
// leaves the trace that is counted afterwards.
TEST(CollectibleKeyTest, APickUpGivesOneKeyOneJoltOneBuzzAndOneBurst) {
  PlayScene s;
  engine::InstallRender(s.rt());
  auto* profile = s.rt().Assets().Load<SpecificConfigurationProfile>("config/specific_control");
  s.rt().CreateGameObject("VibrationController")->AddComponent<VibrationController>()->Initialize(
      profile->VibrationConfig);
  s.rt().CreateGameObject("ParticleController")->AddComponent<ParticleController>()->_particleConfig =
      profile->ParticleConfig;
  auto* shakeObj = s.rt().CreateGameObject("VirtualCameraShake");
  // The impulse source sits on the same object as the shake controller but is still assigned to it
  // explicitly below.
  auto* source = shakeObj->AddComponent<engine::ImpulseSource>();
  shakeObj->AddComponent<VirtualCameraShakeController>()->ImpulseSource = source;
  PlayScene::PlayerController& player = s.SpawnPlayer();
  // Pulses from building the scene are dropped here, so the single pulse expected later can only
  // come from the pick-up.
  s.rt().GetHaptics().ClearPulses();
  // Counts the impulses still active at the current game time, not all those ever fired, so it has
  // to be read soon after the pick-up.
  auto jolts = [&] { return engine::ImpulseManager::Current().ActiveCount(s.rt().GetTime().time_); };
  ASSERT_EQ(jolts(), 0u);

  engine::GameObject* key = s.Spawn("templates/level/CollectibleKey", player.transform().position());
  // The Ref turns false once the object is destroyed. The raw pointer does not, so it must not be
  // used after the frames below.
  const engine::Ref<engine::GameObject> keyRef = key;
  s.Frames(3);  // the trigger entry lands on a fixed step; the player stands on the key afterwards

  EXPECT_EQ(s.Hub().CurrentKeysCollected, 1);
  EXPECT_EQ(jolts(), 1u);
  EXPECT_EQ(s.rt().GetHaptics().Pulses().size(), 1u);
  // The burst is looked for under the player, because the key that caused it no longer exists.
  const auto bursts = player.gameObject().GetComponentsInChildren<engine::ParticleSystem>();
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_NE(bursts[0]->gameObject().name().find("KeysCollected"), std::string::npos);
  EXPECT_FALSE(keyRef) << "the key is removed";
  s.Frames(30);
  EXPECT_EQ(s.Hub().CurrentKeysCollected, 1) << "counted once";
}

TEST(CollectibleKeyTest, AtLeastFiveShippedLevelsCarryAKey) {
  PlayScene s;
  int levelsWithKeys = 0;
  for (int i = 1; i <= 10; ++i) {
    const std::string path = fmt::format("templates/levels/Level_{:02}", i);
    engine::GameObject* level = s.rt().Assets().LoadTemplate(path);
    ASSERT_NE(level, nullptr) << path;
    // The comparison adds 1 per level however many keys it holds, so a level with three keys still
    // counts once. The `true` argument includes inactive objects in the search.
    levelsWithKeys += !level->GetComponentsInChildren<CollectibleKeyComponent>(true).empty();
  }
  EXPECT_GE(levelsWithKeys, 5);
}

}  // namespace
