#pragma once
// Makes a townsman run about scared between random places (the fire level).
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "level/CitizenController.h"

namespace Vantor::Palvo {

class ChaoticCitizenMovement : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<ChaoticCitizenMovement>& t);

  void Update() override;
  /// Picks a random place and starts running there, playing "RunningScared".
  /// Called by the fire script. Without places there is nowhere to run (logged).
  void StartRun();
  void StopRun() { _moveStarted = false; }

  engine::Ref<CitizenController> _aiController;
  float _moveSpeed = 3;  // = 3 units per second
  std::vector<engine::Ref<engine::Transform>> _targetLocations;
  float _targetAccuracy = 1;  // = 1, distance at which a place counts as reached

  // Run time.
  bool _moveStarted = false;
  int _currentTargetLocationIndex = 0;
};

}  // namespace Vantor::Palvo
