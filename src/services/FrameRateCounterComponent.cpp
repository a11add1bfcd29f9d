/*
 * Smooths the unscaled frame time in Update and draws it in LateUpdate, both only while IsActive
 * is set. Activate sets that flag from the toggle, and a missing toggle counts as off.
 */
#include "services/FrameRateCounterComponent.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/loop/Time.h"
#include "engine/ui/UiSystem.h"

namespace Vantor::AppSDK::Dev {

void FrameRateCounterComponent::Describe(engine::TypeBuilder<FrameRateCounterComponent>& t) {
  t.Base<engine::Behaviour>();
  t.Field("_toggle", &FrameRateCounterComponent::_toggle);
  t.Field("IsActive", &FrameRateCounterComponent::IsActive);
  t.Method("Activate", &FrameRateCounterComponent::Activate);
}

void FrameRateCounterComponent::Activate() {
  deltaTime = 0;
  IsActive = _toggle && _toggle->isOn;
}

void FrameRateCounterComponent::Update() {
  if (!IsActive) return;
  // With steady frames of 0.016 s the average goes 0, 0.0016, 0.00304, so the rate shown starts
  // far too high and settles over the following frames.
  deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
}

std::string FrameRateCounterComponent::Readout(float smoothed, float frame) {
  // A smoothed time of 0 has no finite rate; infinity stands in for the division and selects the ∞
  // text.
  const float fps = smoothed > 0 ? 1.0f / smoothed : INFINITY;
  if (std::isinf(fps)) return fmt::format("{:.1f} ms (∞ fps  {})", smoothed * 1000.0f, frame);
  return fmt::format("{:.1f} ms ({:.0f} fps  {})", smoothed * 1000.0f, fps, frame);
}

void FrameRateCounterComponent::LateUpdate() {
  if (!IsActive) return;
  engine::UiSystem* ui = engine::UiSystem::Current();
  if (!ui) return;
  const glm::vec2 screen = ui->ScreenSize();
  // Integer arithmetic rounds down: a screen 1080 high gives 2160 / 100 = 21.
  const int h = static_cast<int>(screen.y) * 2 / 100;
  ui->Label({0, 0, screen.x, static_cast<float>(h)}, Readout(deltaTime, engine::Time::unscaledDeltaTime()),
            static_cast<float>(h), {0, 0, 0.5f, 1});
}

}  // namespace Vantor::AppSDK::Dev
