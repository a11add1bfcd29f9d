/*
 * Measures the gap between camera and player once, then re-applies it in LateUpdate on the chosen
 * axes. InitializeCamera has to run first, since LateUpdate does nothing until isInitialized is
 * set.
 */
#include "level/CameraController.h"

#include "core/GameManager.h"
#include "engine/object/Transform.h"
#include "level/PlayerController.h"

namespace Vantor::Casual::SDK {

void CameraController::Describe(engine::TypeBuilder<CameraController>& t) {
  RegisterCameraAxis();
  t.Base<engine::Behaviour>();
  t.Field("FollowAxis", &CameraController::FollowAxis);
  t.Method("InitializeCamera", &CameraController::InitializeCamera);
  t.Method("ResetCameraPosition", &CameraController::ResetCameraPosition);
}

void CameraController::InitializeCamera() {
  player = engine::GameObject::FindWithTag(PlayerController::PLAYER_TAG);
  const glm::vec3 camera = transform().position();
  if (engine::GameObject* p = player.Get()) offset = camera - p->transform().position();
  CameraDefaultPosition = camera;
  isInitialized = true;
}

void CameraController::ResetCameraPosition() {
  // Zero stands for a position not yet measured.
  if (CameraDefaultPosition != glm::vec3(0.f)) transform().SetPosition(CameraDefaultPosition);
}

void CameraController::LateUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->GameOver || !isInitialized) return;
  // A replaced player keeps the offset measured at initialisation; only the reference is renewed.
  if (!player) player = engine::GameObject::FindWithTag(PlayerController::PLAYER_TAG);
  engine::GameObject* p = player.Get();
  if (!p) return;
  const glm::vec3 target = p->transform().position();
  glm::vec3 camera = transform().position();
  // With offset (0, 10, -10) and the player at (3, 0, 20), a camera at (0, 10, 0) goes to (3, 10,
  // 10) for All and to (0, 10, 10) for Z.
  switch (FollowAxis) {
    case CameraAxis::All: camera = target + offset; break;
    case CameraAxis::X: camera.x = target.x + offset.x; break;
    case CameraAxis::Y: camera.y = target.y + offset.y; break;
    case CameraAxis::Z: camera.z = target.z + offset.z; break;
    default: return;
  }
  transform().SetPosition(camera);
}

}  // namespace Vantor::Casual::SDK
