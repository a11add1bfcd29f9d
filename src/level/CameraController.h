#pragma once
// Keeps a plain camera on the player (the object tagged "Player") at the offset it
// had when initialised, on all axes or on one. The follow is rigid and never turns
// the camera; it stands still while the game is over (before the start tap and
// after the level's end). A player re-created between levels is found again.
#include <glm/vec3.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "level/CameraAxis.h"

namespace Vantor::Casual::SDK {

class CameraController : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<CameraController>& t);

  /// Finds the player and measures the offset; the scene calls it once the player exists.
  void InitializeCamera();
  /// Back to the position measured at initialisation (never initialised: nothing).
  void ResetCameraPosition();
  void LateUpdate() override;

  CameraAxis FollowAxis = CameraAxis::All;  // = All

  // Run time.
  engine::Ref<engine::GameObject> player;
  glm::vec3 offset{0.f};
  glm::vec3 CameraDefaultPosition{0.f};
  bool isInitialized = false;
};

}  // namespace Vantor::Casual::SDK
