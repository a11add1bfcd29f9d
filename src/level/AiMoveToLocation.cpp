/*
 * Moves its object towards a target frame by frame once StartMove has set _moveStarted. Update
 * does the walking and, on arrival, clears the flag and deactivates the object without destroying
 * it.
 */
#include "level/AiMoveToLocation.h"

#include "engine/object/GameObject.h"
#include "level/CharacterMotion.h"

namespace Vantor::Palvo {

void AiMoveToLocation::Describe(engine::TypeBuilder<AiMoveToLocation>& t) {
  t.Base<engine::Behaviour>();
  t.Field("_targetLocationToMove", &AiMoveToLocation::_targetLocationToMove);
  t.Field("_moveSpeed", &AiMoveToLocation::_moveSpeed);
  t.Field("_disableDistance", &AiMoveToLocation::_disableDistance);
  t.Method("StartMove", &AiMoveToLocation::StartMove);
}

void AiMoveToLocation::Start() { _mainController = GetComponent<CitizenController>(); }

void AiMoveToLocation::StartMove() {
  // A stage may start the walk in the frame the townsman was built, before his start step.
  if (!_mainController) _mainController = GetComponent<CitizenController>();
  _moveStarted = true;
  if (CitizenController* c = _mainController.Get()) {
    c->DisableEmotes();
    c->PlayAnim("Walk2");
  }
}

void AiMoveToLocation::Update() {
  if (!_moveStarted) return;
  engine::Transform* target = _targetLocationToMove.Get();
  // The flag stays set, so the walk begins as soon as a target is assigned.
  if (!target) return;
  // Turning comes before the step, so the path follows a target that moves.
  transform().LookAt(target->position());
  StepForward(transform(), _moveSpeed);
  // Measured after the step; a distance of exactly _disableDistance still counts as walking.
  if (glm::distance(transform().position(), target->position()) < _disableDistance) {
    _moveStarted = false;
    gameObject().SetActive(false);
  }
}

}  // namespace Vantor::Palvo
