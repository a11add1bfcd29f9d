/*
 * Each frame OnUpdate casts the pointer's ray, starts a drag when a press hits a body, and keeps
 * in _moveTo the point where the ray meets the drag plane. OnPhysicsStep moves the object to that
 * point and records the velocity that Drop gives the body on release. The plane is built once per
 * pick-up, in Drag, and _isDragging gates the whole path.
 */
#include "utilities/DragAndDropController.h"

#include "engine/loop/Time.h"
#include "engine/object/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"

namespace Vantor::Casual::SDK {

DragAndDropController::DragAndDropController(DragAndDropData data, std::unique_ptr<IDragPlaneCreator> planeCreator)
    : _dragPlaneCreator(std::move(planeCreator)), _dragAndDropData(data) {}

void DragAndDropController::OnUpdate() {
  const engine::Input& input = engine::Input::Current();
  engine::Camera* camera = _dragAndDropData.camera.Get();
  if (!camera) {
    if (!_reportedNoCamera)
      engine::Log::Warning("DragAndDropController: no camera to cast the pointer's ray from; nothing can be dragged");
    _reportedNoCamera = true;
    // Without a ray there is no new target, but a release must still end the drag or the object
    // would stay held.
    if (_isDragging && input.GetMouseButtonUp(0)) Drop();
    return;
  }
  const engine::Ray ray = camera->ScreenPointToRay(input.MousePosition());
  // The press is handled before the _isDragging block, so a drag begun here gets its first plane
  // target in the same frame.
  if (input.GetMouseButtonDown(0))
    if (auto hit = engine::Physics::Raycast(ray.origin, ray.direction, _dragAndDropData.maxDistance,
                                            _dragAndDropData.hitMask))
      Drag(*hit, ray);
  if (_isDragging) {
    float enter = 0.f;
    // When the ray misses the plane, _moveTo keeps its last value.
    if (_dragPlane.Raycast(ray, enter)) _moveTo = ray.GetPoint(enter);
  }
  if (input.GetMouseButtonUp(0) && _isDragging) Drop();
}

void DragAndDropController::Drag(const engine::RaycastHit& hit, const engine::Ray& ray) {
  // Only bodies can be carried; a static collider stays where it is.
  if (!hit.rigidbody || !hit.transform) return;
  _isDragging = true;
  _draggingBody = hit.rigidbody;
  _draggingGO = &hit.transform->gameObject();
  hit.rigidbody->SetUseGravity(false);
  hit.rigidbody->SetIsKinematic(false);
  const glm::vec3 position = hit.transform->position();
  _dragPlane = _dragPlaneCreator->CreateDragPlane(hit, ray, position);
  // Until the pointer moves the object stays where it is.
  _moveTo = position;
  _draggingBodyVelocity = glm::vec3(0.f);
  if (_dragAndDropData.dragAndDropHandler) _dragAndDropData.dragAndDropHandler->OnStartDrag();
}

void DragAndDropController::OnPhysicsStep() {
  if (!_isDragging) return;
  engine::GameObject* go = _draggingGO.Get();
  if (!go || go->IsPendingDestroy()) return;
  engine::Transform& t = go->transform();
  // The gap must be read before SetPosition closes it. With a multiplier of 10, a target 0.2 units
  // away gives a speed of 2.
  _draggingBodyVelocity = (_moveTo - t.position()) * _dragAndDropData.velocityMultiplier;
  t.SetPosition(_moveTo);
}

void DragAndDropController::Drop() {
  if (engine::Rigidbody* body = _draggingBody.Get(); body && !body->gameObject().IsPendingDestroy()) {
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
    body->SetVelocity(_draggingBodyVelocity);
  }
  _isDragging = false;
  _draggingBody.Reset();
  _draggingGO.Reset();
  if (_dragAndDropData.dragAndDropHandler) _dragAndDropData.dragAndDropHandler->OnDrop();
}

}  // namespace Vantor::Casual::SDK
