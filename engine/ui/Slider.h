#pragma once
// A value between minValue and maxValue set by pressing or dragging along the slider:
// the fill rect's anchors grow with the value and the handle sits at it. Pressing or
// dragging sets the value from the pointer's place along the handle's parent rect
// (else the fill's parent, else the slider's own rect). Directions are as seen on
// screen.
#include "engine/events/Event.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable, public IDragHandler {
 public:
  static void Describe(TypeBuilder<Slider>& t);

  float minValue = 0;    // = 0
  float maxValue = 1;    // = 1
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;    // = none
  Ref<RectTransform> handleRect;  // = none
  Event<float> onValueChanged;

  float value() const { return value_; }
  /// Clamps (and rounds with wholeNumbers), moves the fill and handle, and raises
  /// onValueChanged when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// 0..1 between minValue and maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

  void Awake() override;
  void LateUpdate() override;
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  bool UsesDragThreshold() const override { return false; }

 private:
  float Clamped(float v) const;
  void SetFromPointer(glm::vec2 screen);
  void UpdateVisuals();
  float value_ = 0;
};

}  // namespace engine
