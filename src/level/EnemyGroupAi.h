#pragma once
// A group of armed enemies marching on the town. The group waits until the player's
// first touch during play, then advances; in the town's attack zone ("AttackTarget")
// it attacks, the townsfolk die and the level fails. The boulder script kills it.
// Marching stops while the game is over.
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "level/CitizenController.h"

namespace Vantor::Palvo {

class EnemyGroupAi : public engine::Behaviour {
 public:
  static constexpr const char* ATTACK_TARGET_TAG = "AttackTarget";

  static void Describe(engine::TypeBuilder<EnemyGroupAi>& t);

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  /// Kills the group: it stops, every enemy plays "Death1", the emote hides. A dead
  /// group never marches again; an attack already begun still completes.
  void PlayDeath();

  std::vector<engine::Ref<CitizenController>> _citizens;
  float _moveSpeed = 5;  // = 5 units per second
  engine::Ref<engine::GameObject> _emote;  // may be absent

  // Run time.
  bool _moveStarted = false;
  bool _isDead = false;

 private:
  engine::Routine Attack();
  void PlayAll(const char* state);
};

}  // namespace Vantor::Palvo
