/*
 * Instantiates effect copies from the templates held in _particleConfig. The two pick-up effects
 * share PlayOnPlayer, which finds the player by tag and parents the copy to it; the unlock effect
 * is parented to the garage root instead, and the score text gets a position but no parent. A
 * missing template ends a call before the lookup of its target, so a configuration without that
 * effect logs nothing.
 */
#include "gui/ParticleController.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Log.h"
#include "gui/FloatingText.h"
#include "level/PlayerController.h"
#include "skins/SkinsController.h"

namespace Vantor::Casual::SDK {

void ParticleController::Describe(engine::TypeBuilder<ParticleController>& t) {
  using P = ParticleController;
  t.Base<Vantor::AppSDK::Core::GenericMBSingletone<ParticleController>>();
  t.Field("_particleConfig", &P::_particleConfig);
  t.Method("PlayCoinsCollectedOnPlayer", &P::PlayCoinsCollectedOnPlayer);
  t.Method("PlayKeysCollectedOnPlayer", &P::PlayKeysCollectedOnPlayer);
  t.Method("PlaySkinUnlocked", &P::PlaySkinUnlocked);
}

// `what` serves only the wording of the warning. The player is looked up by tag on each call, so
// no reference to a player object is kept between calls.
void ParticleController::PlayOnPlayer(const engine::Ref<engine::GameObject>& effect, const char* what) {
  const engine::GameObject* prototype = effect.Get();
  if (!prototype) return;
  engine::GameObject* player = engine::GameObject::FindWithTag(PlayerController::PLAYER_TAG);
  if (!player) {
    engine::Log::Warning(std::string("ParticleController: no object tagged Player for the ") + what + " effect");
    return;
  }
  engine::Instantiate(*prototype, &player->transform());
}

void ParticleController::PlayCoinsCollectedOnPlayer() { PlayOnPlayer(_particleConfig.CoinsParticleTemplate, "coins"); }

void ParticleController::PlayKeysCollectedOnPlayer() { PlayOnPlayer(_particleConfig.KeysTemplate, "keys"); }

void ParticleController::PlaySkinUnlocked() {
  const engine::GameObject* prototype = _particleConfig.SkinUnlockedTemplate.Get();
  if (!prototype) return;
  SkinsController* skins = SkinsController::Instance();
  engine::GameObject* garage = skins ? skins->GetGarageRoot() : nullptr;
  // Reached both when there is no SkinsController and when it has no garage root.
  if (!garage) {
    engine::Log::Warning("ParticleController: no garage root for the skin-unlocked effect");
    return;
  }
  engine::Instantiate(*prototype, &garage->transform());
}

void ParticleController::PlayScoreIncrease(engine::GameObject* collectible, int scoreValue) {
  const engine::GameObject* prototype = _particleConfig.SimpleCollectibleScore.Get();
  if (!prototype || !collectible) return;
  // The position comes from the collectible but the rotation from the template, so a turned
  // collectible does not tilt the text.
  engine::GameObject* copy = engine::Instantiate(*prototype, collectible->transform().position(),
                                                 prototype->transform().localRotation());
  // A scoreValue of 5 gives "+5". A copy without a FloatingText keeps the text of its template.
  if (FloatingText* text = copy->GetComponent<FloatingText>()) {
    std::string label = std::to_string(scoreValue);
    label.insert(label.begin(), '+');
    text->SetText(label);
  }
}

}  // namespace Vantor::Casual::SDK
