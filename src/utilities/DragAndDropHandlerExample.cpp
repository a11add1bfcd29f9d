/*
 * Start builds a controller from the component's fields, and Update and FixedUpdate pass the frame
 * and physics steps on to it. The component registers itself as the handler, so pick-up and
 * release come back through OnStartDrag and OnDrop, which log them. The settings are read when the
 * controller is built, so a later edit of a field takes effect only when InitializeDragAndDrop
 * runs again.
 */
#include "utilities/DragAndDropHandlerExample.h"

#include <fmt/format.h>

#include "engine/physics/LayerMask.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "utilities/DragPlaneBasedCameraCreator.h"
#include "utilities/DragPlaneBasedCurrentPositionCreator.h"

namespace Vantor::Casual::SDK {

void DragAndDropHandlerExample::Describe(engine::TypeBuilder<DragAndDropHandlerExample>& t) {
  engine::RegisterEnum<DragPlaneMode>("DragPlaneMode", {{"BasedOnCurrentPosition", DragPlaneMode::BasedOnCurrentPosition},
                                                        {"BasedOnCamera", DragPlaneMode::BasedOnCamera}});
  t.Base<engine::Behaviour>();
  t.Field("_addToY", &DragAndDropHandlerExample::_addToY);
  t.Field("_velocityMultiplier", &DragAndDropHandlerExample::_velocityMultiplier);
  t.Field("_maxDistance", &DragAndDropHandlerExample::_maxDistance);
  t.Field("_dragAndDropLayerName", &DragAndDropHandlerExample::_dragAndDropLayerName);
  t.Field("_dragPlaneMode", &DragAndDropHandlerExample::_dragPlaneMode);
  t.Method("InitializeDragAndDrop", &DragAndDropHandlerExample::InitializeDragAndDrop);
}

void DragAndDropHandlerExample::InitializeDragAndDrop() {
  std::unique_ptr<IDragPlaneCreator> creator;
  // Every mode other than BasedOnCamera gets the level plane. With up (0, 1, 0) and _addToY at 3,
  // that plane lies at y = 3.
  if (_dragPlaneMode == DragPlaneMode::BasedOnCamera) creator = std::make_unique<DragPlaneBasedCameraCreator>();
  else creator = std::make_unique<DragPlaneBasedCurrentPositionCreator>(glm::vec3(0.f, 1.f, 0.f), _addToY);
  DragAndDropData data;
  // This component owns the controller, so the handler pointer stays valid as long as the
  // controller exists.
  data.dragAndDropHandler = this;
  data.hitMask = engine::LayerMask::GetMask(_dragAndDropLayerName);
  // The main camera is looked up once per build; a different main camera is used only after a
  // rebuild.
  data.camera = engine::Camera::main();
  data.velocityMultiplier = _velocityMultiplier;
  data.maxDistance = _maxDistance;
  _dragAndDropController = std::make_unique<DragAndDropController>(data, std::move(creator));
  engine::Log::Info(fmt::format("InitializeDragAndDrop {}",
                                _dragPlaneMode == DragPlaneMode::BasedOnCamera ? "BasedOnCamera" : "BasedOnCurrentPosition"));
}

void DragAndDropHandlerExample::Start() {
  InitializeDragAndDrop();
  _enabled = true;
}

void DragAndDropHandlerExample::Update() {
  if (_enabled && _dragAndDropController) _dragAndDropController->OnUpdate();
  // Checked after OnUpdate, so a rebuilt controller sees its first input in the next frame.
  if (engine::Input::Current().GetKeyDown("1")) {
    _enabled = false;
    InitializeDragAndDrop();
    _enabled = true;
  }
}

void DragAndDropHandlerExample::FixedUpdate() {
  if (_enabled && _dragAndDropController) _dragAndDropController->OnPhysicsStep();
}

void DragAndDropHandlerExample::OnStartDrag() { engine::Log::Info("OnStartDrag"); }
void DragAndDropHandlerExample::OnDrop() { engine::Log::Info("OnDrop"); }

}  // namespace Vantor::Casual::SDK
