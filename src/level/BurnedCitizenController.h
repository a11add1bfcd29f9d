#pragma once
// A townsman on fire: runs straight ahead for a while, then falls.
#include "engine/anim/Animator.h"
#include "engine/loop/Routine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Vantor::Palvo {

class BurnedCitizenController : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<BurnedCitizenController>& t);

  void Update() override;
  /// Starts running and the fall routine (after _moveTime: stop, hide the emote, "Death1").
  void StartRun();

  engine::Ref<engine::Animator> _aiAnimator;
  float _moveSpeed = 3;  // = 3 units per second
  float _moveTime = 2;   // = 2 seconds of running before falling
  engine::Ref<engine::GameObject> _emote;

  // Run time.
  bool _moveStarted = false;

 private:
  engine::Routine Fall();
};

}  // namespace Vantor::Palvo
