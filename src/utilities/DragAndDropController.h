#pragma once
// Picks up the rigid body under the pointer, drags it along a plane and throws it on
// release with the velocity it last had. The owner calls OnUpdate from its frame update
// and OnPhysicsStep from its physics step.
//
// A press on a collider without a body (a static one) starts nothing; an object
// destroyed while dragged ends the drag (the handler still hears OnDrop); without a
// camera nothing is picked up (logged once).
#include <memory>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "utilities/DragAndDropData.h"
#include "utilities/IDragPlaneCreator.h"

namespace Vantor::Casual::SDK {

class DragAndDropController {
 public:
  DragAndDropController(DragAndDropData data, std::unique_ptr<IDragPlaneCreator> planeCreator);

  void OnUpdate();
  void OnPhysicsStep();
  void Drag(const engine::RaycastHit& hit, const engine::Ray& ray);
  void Drop();

  bool IsDragging() const { return _isDragging; }
  glm::vec3 MoveTo() const { return _moveTo; }
  glm::vec3 ReleaseVelocity() const { return _draggingBodyVelocity; }
  const engine::Plane& DragPlane() const { return _dragPlane; }

 private:
  bool _isDragging = false;
  engine::Plane _dragPlane;
  engine::Ref<engine::Rigidbody> _draggingBody;
  engine::Ref<engine::GameObject> _draggingGO;
  glm::vec3 _moveTo{0.f};
  glm::vec3 _draggingBodyVelocity{0.f};
  std::unique_ptr<IDragPlaneCreator> _dragPlaneCreator;
  DragAndDropData _dragAndDropData;
  bool _reportedNoCamera = false;
};

}  // namespace Vantor::Casual::SDK
