#pragma once
// Walks a townsman to a place and removes him on arrival (he went into the house).
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "level/CitizenController.h"

namespace Vantor::Palvo {

class AiMoveToLocation : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<AiMoveToLocation>& t);

  void Start() override;
  void Update() override;
  /// Starts walking: hides the emotes and plays "Walk2". Called by the house script.
  void StartMove();

  engine::Ref<engine::Transform> _targetLocationToMove;
  float _moveSpeed = 3;        // = 3 units per second
  float _disableDistance = 1;  // = 1, arrival distance

  // Run time.
  engine::Ref<CitizenController> _mainController;
  bool _moveStarted = false;
};

}  // namespace Vantor::Palvo
