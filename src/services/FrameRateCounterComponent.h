#pragma once
// The frame-time and frame-rate readout behind a toggle: a smoothed frame time
// (each frame moves it a tenth of the way to the frame's unscaled duration), drawn
// as an immediate-mode label at the top-left corner, 2 % of the screen high, dark
// blue. The average restarts from 0 whenever the toggle switches it on.
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/Toggle.h"

namespace Vantor::AppSDK::Dev {

class FrameRateCounterComponent : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<FrameRateCounterComponent>& t);

  engine::Ref<engine::Toggle> _toggle;
  bool IsActive = false;
  float deltaTime = 0;  // seconds, smoothed

  /// Bound to the toggle: restarts the average and follows the toggle's state.
  void Activate();
  void Update() override;
  /// The UI drawing step: the label, while active.
  void LateUpdate() override;

  /// "{ms:0.0} ms ({fps:0.} fps  {frame})" for the smoothed time and this frame's.
  static std::string Readout(float smoothed, float frame);
};

}  // namespace Vantor::AppSDK::Dev
