/*
 * Drives the character from two callbacks: FixedUpdate reads the joystick, picks poses and moves
 * the body, while Update turns the arrow and passes on a finger lift that no physics step saw. The
 * grab, throw, freeze, release and reset methods are called from outside and steer them through
 * shared state: _isHoldingObj picks the set of poses, _moveBlocked stops the motion but not the
 * poses, and _currentMoveSpeed sets the pace. The game manager and its level controller are looked
 * up at each use and may be absent.
 */
#include "level/PlayerController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/loop/Time.h"
#include "engine/object/Math.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "level/LevelController.h"

namespace Vantor::Casual::SDK {

using Vantor::Palvo::CollectibleType;

void PlayerController::Describe(engine::TypeBuilder<PlayerController>& t) {
  Vantor::Palvo::RegisterCollectibleType();
  t.Base<engine::Behaviour>();
  t.Field("_moveSpeed", &PlayerController::_moveSpeed);
  t.Field("_moveSpeedHandleObj", &PlayerController::_moveSpeedHandleObj);
  t.Field("_playerAnimator", &PlayerController::_playerAnimator);
  t.Field("_playerBody", &PlayerController::_playerBody);
  t.Field("_collectibleTypes", &PlayerController::_collectibleTypes);
  t.Field("_collectibleRoots", &PlayerController::_collectibleRoots);
  t.Field("_arrowObj", &PlayerController::_arrowObj);
  t.Field("_arrowMesh", &PlayerController::_arrowMesh);
  t.Field("_arrowTargetMaterial", &PlayerController::_arrowTargetMaterial);
  t.Field("_arrowGoalMaterial", &PlayerController::_arrowGoalMaterial);
  t.Method("GrabObject", &PlayerController::GrabObject);
  t.Method("ThrowObject", &PlayerController::ThrowObject);
  t.Method("FreezeMovement", &PlayerController::FreezeMovement);
  t.Method("ReleaseMovement", &PlayerController::ReleaseMovement);
  t.Method("ResetPlayer", &PlayerController::ResetPlayer);
  t.Method("IncreaseProgress", &PlayerController::IncreaseProgress);
  t.Method("IsHoldingObject", &PlayerController::IsHoldingObject);
  t.Method("IsMoveBlocked", &PlayerController::IsMoveBlocked);
  t.Method("CurrentMoveSpeed", &PlayerController::CurrentMoveSpeed);
}

// Large and Animal share the GrabH_01 pose, which also serves as the fallback for a value outside
// the enum.
const char* PlayerController::HoldingState(CollectibleType kind) {
  switch (kind) {
    case CollectibleType::Vertical: return "GrabV";
    case CollectibleType::Small: return "GrabH_02";
    case CollectibleType::Large:
    case CollectibleType::Animal: break;
  }
  return "GrabH_01";
}

// FixedUpdate compares the running state with these same three names, so a new walking state has
// to be added there too, or it would be restarted on every step.
const char* PlayerController::WalkingState(CollectibleType kind) {
  switch (kind) {
    case CollectibleType::Vertical: return "GrabV-Move";
    case CollectibleType::Small: return "GrabH_02-Move";
    case CollectibleType::Large:
    case CollectibleType::Animal: break;
  }
  return "GrabH_01-Move";
}

// The speed is copied, so a later change to _moveSpeed takes effect only when ThrowObject or
// ResetPlayer copies it again.
void PlayerController::Awake() { _currentMoveSpeed = _moveSpeed; }

void PlayerController::Start() {
  _joy = engine::FindObjectOfType<engine::Joystick>();
  if (!_joy)
    engine::Log::Warning("PlayerController on " + transform().HierarchyPath() +
                         ": no on-screen joystick in the scene; the character cannot walk");
}

void PlayerController::Play(const std::string& state) {
  if (engine::Animator* animator = _playerAnimator.Get()) animator->Play(state);
}

// Returns a reference, so the case without an animator needs a string that outlives the call. The
// empty name equals no state that callers compare with.
const std::string& PlayerController::CurrentState() const {
  static const std::string none;
  engine::Animator* animator = _playerAnimator.Get();
  return animator ? animator->CurrentStateName() : none;
}

void PlayerController::FixedUpdate() {
  const engine::Input& input = engine::Input::Current();
  const bool released = input.GetMouseButtonUp(0) || _releasePending;
  _releasePending = false;
  // Update compares this with its own frame number. If a step last ran in frame 10, a lift seen in
  // frame 10 is left to that step, but one seen in frame 11 without a step sets _releasePending.
  _lastStepFrame = engine::Time::frameCount();
  GameManager* gm = GameManager::Instance();
  if (gm && !gm->GameOver) {
    if (input.GetMouseButton(0)) {
      engine::Joystick* joy = _joy.Get();
      const glm::vec2 direction = joy ? joy->Direction() : glm::vec2(0.f);
      const float vertical = joy ? joy->Vertical() : 0.f;
      const float horizontal = joy ? joy->Horizontal() : 0.f;
      // Each axis is tested by itself, and the threshold governs the pose only; the motion below
      // has no such limit.
      if (std::abs(vertical) > WALK_POSE_THRESHOLD || std::abs(horizontal) > WALK_POSE_THRESHOLD) {
        if (_isHoldingObj) {
          const std::string& current = CurrentState();
          if (current != "GrabH_02-Move" && current != "GrabH_01-Move" && current != "GrabV-Move")
            Play(WalkingState(_objToGrabType));
        } else if (CurrentState() != "Walk") {
          Play("Walk");
        }
      }
      // The joystick's y becomes world z. Any deflection walks at full speed: (0.3, 0.4) has
      // length 0.5 and becomes (0.6, 0.8), which at speed 5 and a step of 0.02 s moves 0.1 units.
      // At length 0 the division and the turn are skipped, so the character keeps its facing.
      if (!_moveBlocked) {
        glm::vec3 d(direction.x, 0.f, direction.y);
        const float length = glm::length(d);
        if (length > 0.f) d /= length;
        if (engine::Rigidbody* body = _playerBody.Get()) {
          const glm::vec3 position = body->position();
          body->MovePosition(position + d * _currentMoveSpeed * engine::Time::fixedDeltaTime());
          if (length > 0.f) body->MoveRotation(engine::LookRotation(d));
        } else if (!_reportedNoBody) {
          _reportedNoBody = true;
          engine::Log::Error("PlayerController on " + transform().HierarchyPath() +
                             ": no _playerBody; the character cannot walk");
        }
      }
    }
    // While the game runs, the pose falls back only on a lift: to the standing carry pose with an
    // object in hand, otherwise to Idle.
    if (!released) return;
    if (_isHoldingObj) {
      Play(HoldingState(_objToGrabType));
      return;
    }
  }
  // Also reached on every step without a game manager or after game over, even while carrying; the
  // comparison keeps Idle from restarting each time.
  if (CurrentState() != "Idle") Play("Idle");
}

void PlayerController::Update() {
  if (engine::Input::Current().GetMouseButtonUp(0) && _lastStepFrame != engine::Time::frameCount())
    _releasePending = true;
  engine::GameObject* arrow = _arrowObj.Get();
  GameManager* gm = GameManager::Instance();
  engine::Transform* target = nullptr;
  bool isGoal = false;
  // Without a running game or a level controller the target stays null, which hides the arrow
  // below.
  if (gm && !gm->GameOver)
    if (LevelController* level = gm->CurrentLevelController.Get()) target = level->GetCurrentTarget(isGoal);
  if (!arrow) return;
  if (target) {
    arrow->transform().LookAt(target->position());
    _arrowPointToGoalObj = isGoal;
    if (engine::MeshRenderer* mesh = _arrowMesh.Get()) {
      engine::Material* wanted = (isGoal ? _arrowGoalMaterial : _arrowTargetMaterial).Get();
      // Written only on a change; an unset material leaves the arrow with the one it has.
      if (wanted && mesh->sharedMaterial.Get() != wanted) mesh->sharedMaterial = wanted;
    }
    arrow->SetActive(true);
  } else {
    arrow->SetActive(false);
  }
}

// A kind listed beyond the end of the shorter _collectibleRoots has no hold point: with two kinds
// and one root, index 1 fails the check 1 < 1 and gives nullptr.
engine::Transform* PlayerController::HoldPoint(CollectibleType kind) const {
  auto it = std::find(_collectibleTypes.begin(), _collectibleTypes.end(), kind);
  const auto index = static_cast<size_t>(it - _collectibleTypes.begin());
  return it != _collectibleTypes.end() && index < _collectibleRoots.size() ? _collectibleRoots[index].Get() : nullptr;
}

void PlayerController::GrabObject(engine::Ref<engine::GameObject> obj, CollectibleType objType) {
  _isHoldingObj = true;
  _objToGrab = obj;
  _objToGrabType = objType;
  _currentMoveSpeed = _moveSpeedHandleObj;
  Play(HoldingState(objType));
  GameManager* gm = GameManager::Instance();
  // The stage advances before the object is attached, so code run from here sees IsHoldingObject()
  // true while the object still has its old parent.
  if (LevelController* level = gm ? gm->CurrentLevelController.Get() : nullptr) level->NextStage();

  engine::GameObject* object = obj.Get();
  if (!object) return;
  engine::Transform* holdPoint = HoldPoint(objType);
  if (!holdPoint) {
    engine::Log::Error(fmt::format("PlayerController on {}: no hold point for kind {}; {} stays where it is",
                                   transform().HierarchyPath(), static_cast<int>(objType), object->name()));
    return;
  }
  object->transform().SetParent(holdPoint);
  object->transform().SetLocalPosition(glm::vec3(0.f));
  object->transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

// Goes through every hold point, not just that of the current kind, and destroys the first child
// of each.
void PlayerController::DestroyHeldObjects() {
  for (auto& root : _collectibleRoots)
    if (engine::Transform* r = root.Get(); r && r->childCount() > 0) engine::Destroy(&r->GetChild(0)->gameObject());
}

// Destroys whatever still hangs at a hold point, so an object meant to survive must get another
// parent first, as LevelSubcontroller_5::ThrowBoulder does.
void PlayerController::ThrowObject() {
  if (_isHoldingObj) {
    DestroyHeldObjects();
    _isHoldingObj = false;
  }
  _currentMoveSpeed = _moveSpeed;
}

void PlayerController::ReleaseMovement() {
  if (engine::GameObject* object = _objToGrab.Get())
    if (engine::Transform* holdPoint = HoldPoint(_objToGrabType)) {
      object->transform().SetParent(holdPoint);
      object->transform().SetLocalPosition(glm::vec3(0.f));
      object->transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    }
  _moveBlocked = false;
}

// The current level controller must already be the new level's, since the progress maximum is read
// from it; without one the old maximum stays. Body and transform are both placed, and the
// velocities are zeroed so that no earlier motion carries over.
void PlayerController::ResetPlayer() {
  const glm::quat identity(1.f, 0.f, 0.f, 0.f);
  if (engine::Rigidbody* body = _playerBody.Get()) {
    body->SetPosition(glm::vec3(0.f));
    body->SetRotation(identity);
    body->SetVelocity(glm::vec3(0.f));
    body->SetAngularVelocity(glm::vec3(0.f));
  }
  transform().SetPositionAndRotation(glm::vec3(0.f), identity);
  CurrentProgressionPoints = 0;
  GameManager* gm = GameManager::Instance();
  if (LevelController* level = gm ? gm->CurrentLevelController.Get() : nullptr)
    CurrentMaxProgressionPoints = level->NeededProgression;
  _isHoldingObj = false;
  _moveBlocked = false;
  DestroyHeldObjects();
  _currentMoveSpeed = _moveSpeed;
}

void PlayerController::IncreaseProgress() {
  ++CurrentProgressionPoints;
  // Integer division rounds down: with a maximum of 3 the reports are 33, 66 and 100. A maximum of
  // 0 reports 0, and points beyond the maximum give more than 100.
  const int percent = CurrentMaxProgressionPoints != 0 ? CurrentProgressionPoints * 100 / CurrentMaxProgressionPoints : 0;
  if (GameManager* gm = GameManager::Instance()) gm->UpdateLevelProgress(percent);
}

}  // namespace Vantor::Casual::SDK
