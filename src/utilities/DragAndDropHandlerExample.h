#pragma once
// The drag-and-drop demo's owner and handler: objects on the DragDrop layer can be picked
// up with the pointer; key 1 of the top row builds the controller again (taking the
// current plane mode).
#include <memory>
#include <string>

#include "engine/object/Behaviour.h"
#include "utilities/DragAndDropController.h"
#include "utilities/DragPlaneMode.h"

namespace Vantor::Casual::SDK {

class DragAndDropHandlerExample : public engine::Behaviour, public IDragAndDropHandler {
 public:
  static void Describe(engine::TypeBuilder<DragAndDropHandlerExample>& t);

  float _addToY = 3.f;
  float _velocityMultiplier = 10.f;
  float _maxDistance = 100.f;
  std::string _dragAndDropLayerName = "DragDrop";
  DragPlaneMode _dragPlaneMode = DragPlaneMode::BasedOnCurrentPosition;

  void InitializeDragAndDrop();
  DragAndDropController* Controller() { return _dragAndDropController.get(); }

  void OnStartDrag() override;
  void OnDrop() override;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  std::unique_ptr<DragAndDropController> _dragAndDropController;
  bool _enabled = false;
};

}  // namespace Vantor::Casual::SDK
