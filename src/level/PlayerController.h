#pragma once
// The player's character: walks where the on-screen joystick points while a finger is
// on the screen, faces its way, switches between idle, walking and carrying poses,
// carries one collectible object at the hold point of its kind, and turns an arrow
// towards the stage script's next target. One character exists at a time; the skins
// controller makes it from the worn skin's template under its player root.
//
// Walking is a physics step: the body is moved with MovePosition, so walls stop it.
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Joystick.h"
#include "level/CollectibleType.h"

namespace Vantor::Casual::SDK {

class PlayerController : public engine::Behaviour {
 public:
  static constexpr const char* PLAYER_TAG = "Player";
  /// Joystick deflection (either axis) above which the walking pose plays.
  static constexpr float WALK_POSE_THRESHOLD = 0.1f;

  static void Describe(engine::TypeBuilder<PlayerController>& t);

  /// Takes the editor's walking speed as the current one.
  void Awake() override;
  /// Finds the scene's on-screen joystick.
  void Start() override;
  /// Walking and poses.
  void FixedUpdate() override;
  /// The target arrow; keeps a finger's lift for the next physics step.
  void Update() override;

  /// Carries `obj` at the hold point of `objType` and advances the stage script.
  void GrabObject(engine::Ref<engine::GameObject> obj, Vantor::Palvo::CollectibleType objType);
  /// Drops what is carried (it is destroyed); back to walking speed in any case.
  void ThrowObject();
  /// Freezes walking and turning; the poses still follow the joystick.
  void FreezeMovement() { _moveBlocked = true; }
  /// Puts the carried object back at its hold point and lets the character walk.
  void ReleaseMovement();
  /// Readies the character for a new level: at the origin, free, empty-handed.
  void ResetPlayer();
  /// Subscribed to the game-state event at each level; the character needs nothing from it.
  void OnStartGameHandler(GameManager::GameState state) {}
  /// One progression point more, reported to the game manager as a percent.
  void IncreaseProgress();

  /// The holding and carrying-while-walking states of a kind.
  static const char* HoldingState(Vantor::Palvo::CollectibleType kind);
  static const char* WalkingState(Vantor::Palvo::CollectibleType kind);

  bool IsHoldingObject() const { return _isHoldingObj; }
  bool IsMoveBlocked() const { return _moveBlocked; }
  bool ArrowPointsToGoal() const { return _arrowPointToGoalObj; }
  float CurrentMoveSpeed() const { return _currentMoveSpeed; }
  engine::GameObject* CarriedObject() const { return _objToGrab.Get(); }
  /// The hold point of a kind; nullptr when the character lists none for it.
  engine::Transform* HoldPoint(Vantor::Palvo::CollectibleType kind) const;
  engine::Joystick* CurrentJoystick() const { return _joy.Get(); }

  int CurrentProgressionPoints = 0;  // run time

  // Editor-set.
  float _moveSpeed = 5;            // = 5 units per second
  float _moveSpeedHandleObj = 8;   // = 8 units per second while carrying
  engine::Ref<engine::Animator> _playerAnimator;
  engine::Ref<engine::Rigidbody> _playerBody;
  /// Parallel lists: _collectibleRoots[i] holds objects of kind _collectibleTypes[i].
  std::vector<Vantor::Palvo::CollectibleType> _collectibleTypes;
  std::vector<engine::Ref<engine::Transform>> _collectibleRoots;
  engine::Ref<engine::GameObject> _arrowObj;
  engine::Ref<engine::MeshRenderer> _arrowMesh;         // the arrow's renderer
  engine::Ref<engine::Material> _arrowTargetMaterial;  // while it points at an object to pick up
  engine::Ref<engine::Material> _arrowGoalMaterial;    // while it points at a goal

  int CurrentMaxProgressionPoints = 0;  // run time

 private:
  void Play(const std::string& state);
  const std::string& CurrentState() const;
  void DestroyHeldObjects();

  engine::Ref<engine::Joystick> _joy;
  bool _isHoldingObj = false;
  bool _moveBlocked = false;
  engine::Ref<engine::GameObject> _objToGrab;
  Vantor::Palvo::CollectibleType _objToGrabType = Vantor::Palvo::CollectibleType::Vertical;
  bool _arrowPointToGoalObj = false;
  float _currentMoveSpeed = 5;  // = _moveSpeed from the creation step on
  bool _reportedNoBody = false;
  // A lift in a frame that runs no physics step is kept for the next step, so the
  // character never keeps walking in place after the finger is gone.
  bool _releasePending = false;
  int _lastStepFrame = -1;
};

}  // namespace Vantor::Casual::SDK
