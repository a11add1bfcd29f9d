#pragma once
// The game's one-shot effects: bursts on the player for coin and key pick-ups, a burst
// on the skin preview stage for an unlock, and a floating "+N" at a score pick-up.
// Which effects exist is the cohort's ParticleConfig; an empty entry skips its effect.
// The copies play and remove themselves.
#include "core/GenericMBSingletone.h"
#include "core/ParticleConfig.h"

namespace Vantor::Casual::SDK {

class ParticleController : public Vantor::AppSDK::Core::GenericMBSingletone<ParticleController> {
 public:
  static void Describe(engine::TypeBuilder<ParticleController>& t);

  void Initialize(const ParticleConfig& particleConfig) { _particleConfig = particleConfig; }

  void PlayCoinsCollectedOnPlayer();
  void PlayKeysCollectedOnPlayer();
  void PlaySkinUnlocked();
  /// "+scoreValue" standing at the collectible's position, not attached to it.
  void PlayScoreIncrease(engine::GameObject* collectible, int scoreValue);

  ParticleConfig _particleConfig;

 private:
  void PlayOnPlayer(const engine::Ref<engine::GameObject>& effect, const char* what);
};

}  // namespace Vantor::Casual::SDK
