#pragma once
// The common face of every townsman and enemy: plays named animator states and
// shows one emote bubble at a time. Movement lives in separate components on the
// same object (AiMoveToLocation, ChaoticCitizenMovement, BurnedCitizenController,
// or the enemy group's EnemyGroupAi).
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "level/CharacterEmote.h"

namespace Vantor::Palvo {

class CitizenController : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<CitizenController>& t);

  /// Activates the effect shown when the character appears at a level's finish.
  void ActivateAppearEffect();
  /// Hides every emote bubble.
  void DisableEmotes();
  /// Shows the bubble of `newEmote` alone; Party also plays "Cheers". An emote the
  /// character does not list shows nothing (logged).
  void PlayEmote(CharacterEmote newEmote);
  /// Plays the animator state; a state whose name contains "death" (any case) also
  /// hides the emotes.
  void PlayAnim(const std::string& animName);

  engine::Ref<engine::Animator> _characterAnimator;
  /// Parallel lists: _characterEmotes[i] is the bubble of _characterEmotesType[i].
  std::vector<CharacterEmote> _characterEmotesType;
  std::vector<engine::Ref<engine::GameObject>> _characterEmotes;
  engine::Ref<engine::GameObject> _effectAppear;
};

}  // namespace Vantor::Palvo
