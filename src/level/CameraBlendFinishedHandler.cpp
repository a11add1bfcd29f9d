/*
 * Polls the camera brain in Update while enabled: Start looks the brain up once, SwitchCamera
 * supplies the awaited camera, and both references are checked again at each poll.
 */
#include "level/CameraBlendFinishedHandler.h"

#include "engine/object/Runtime.h"

namespace Vantor::Casual::SDK {

namespace {
struct BlendEventState {
  engine::Event<> onBlendFinished;
};
}  // namespace

void CameraBlendFinishedHandler::Describe(engine::TypeBuilder<CameraBlendFinishedHandler>& t) {
  t.Base<engine::Behaviour>();
  t.Method("SwitchCamera", &CameraBlendFinishedHandler::SwitchCamera);
}

engine::Event<>& CameraBlendFinishedHandler::OnBlendFinished() {
  // The event lives in the current Runtime's statics, not in a global, so it belongs to that
  // runtime.
  return engine::Runtime::Current().Statics<BlendEventState>().onBlendFinished;
}

void CameraBlendFinishedHandler::SwitchCamera(engine::Ref<engine::VirtualCamera> nextCam) {
  SetEnabled(true);
  _nextCamera = nextCam;
}

void CameraBlendFinishedHandler::Start() { _cameraBrain = GetComponent<engine::CameraBrain>(); }

void CameraBlendFinishedHandler::Update() {
  engine::CameraBrain* brain = _cameraBrain.Get();
  if (!brain) {
    SetEnabled(false);
    return;
  }
  engine::VirtualCamera* next = _nextCamera.Get();
  // A brain that is not blending may still show another camera, so the live check must hold too.
  if (brain->IsBlending() || !next || !brain->IsLive(*next)) return;
  OnBlendFinished().Invoke();
  SetEnabled(false);
}

}  // namespace Vantor::Casual::SDK
