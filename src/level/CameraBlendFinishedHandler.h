#pragma once
// Sits on the virtual-camera brain's object and announces, through one event shared
// by every handler of the run, the moment a blend towards a chosen virtual camera has
// finished. Idle while disabled: SwitchCamera arms it, it raises the event once the
// brain no longer blends and reports that camera live, then disables itself. It does
// not change the active camera; the caller does.
#include "engine/events/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"

namespace Vantor::Casual::SDK {

class CameraBlendFinishedHandler : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<CameraBlendFinishedHandler>& t);

  /// Shared by all handlers of the run; listeners are added by the scene at run time.
  static engine::Event<>& OnBlendFinished();

  /// Arms the watch for a blend towards `nextCam`.
  void SwitchCamera(engine::Ref<engine::VirtualCamera> nextCam);
  void Start() override;
  void Update() override;

  engine::CameraBrain* Brain() const { return _cameraBrain.Get(); }

 private:
  engine::Ref<engine::CameraBrain> _cameraBrain;
  engine::Ref<engine::VirtualCamera> _nextCamera;
};

}  // namespace Vantor::Casual::SDK
