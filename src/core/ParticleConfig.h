#pragma once
// The effect templates of a cohort. Any of them may be empty; the effect is then skipped.
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeBuilder.h"

namespace Vantor::Casual::SDK {

struct ParticleConfig {
  engine::Ref<engine::GameObject> CoinsParticleTemplate;   // on the player when coins are collected
  engine::Ref<engine::GameObject> KeysTemplate;            // on the player when a key is collected
  engine::Ref<engine::GameObject> SkinUnlockedTemplate;    // under the garage root when a skin unlocks
  engine::Ref<engine::GameObject> SimpleCollectibleScore;  // floating "+score" text at a collectible

  static void Describe(engine::TypeBuilder<ParticleConfig>& t) {
    t.Field("CoinsParticleTemplate", &ParticleConfig::CoinsParticleTemplate);
    t.Field("KeysTemplate", &ParticleConfig::KeysTemplate);
    t.Field("SkinUnlockedTemplate", &ParticleConfig::SkinUnlockedTemplate);
    t.Field("SimpleCollectibleScore", &ParticleConfig::SimpleCollectibleScore);
  }
};

}  // namespace Vantor::Casual::SDK
