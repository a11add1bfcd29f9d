/*
 * Converts between a value, a 0..1 fraction and a place on screen. Pointer input becomes a
 * fraction along the track, then a value, and passes through SetValue, which clamps it and
 * notifies on change. In the other direction UpdateVisuals turns the value into anchors for the
 * fill and handle. It runs after each set and again every LateUpdate.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

void Slider::Describe(TypeBuilder<Slider>& t) {
  RegisterEnum<SliderDirection>("SliderDirection", {{"LeftToRight", SliderDirection::LeftToRight},
                                                    {"RightToLeft", SliderDirection::RightToLeft},
                                                    {"BottomToTop", SliderDirection::BottomToTop},
                                                    {"TopToBottom", SliderDirection::TopToBottom}});
  t.Base<Selectable>();
  t.Field("minValue", &Slider::minValue);
  t.Field("maxValue", &Slider::maxValue);
  t.Field("wholeNumbers", &Slider::wholeNumbers);
  t.Field("direction", &Slider::direction);
  t.Field("fillRect", &Slider::fillRect);
  t.Field("handleRect", &Slider::handleRect);
  t.Field("value", &Slider::value_);
  t.Field("onValueChanged", &Slider::onValueChanged);
  t.Method("SetValue", &Slider::SetValue);
}

// The bounds are sorted because std::clamp needs them in order, so minValue may exceed maxValue.
// NaN and infinities become the lower bound.
float Slider::Clamped(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(std::isfinite(v) ? v : lo, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

// Equal ends would divide by zero, so they give 0. A reversed range works: from 10 to 0, the value
// 4 gives 0.6. The clamp covers a value_ written through the described field, which skips Clamped.
float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamped(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  const float old = value_;
  SetValueWithoutNotify(v);
  // Compared after clamping and rounding, so dragging within one whole step or past an end raises
  // nothing.
  if (value_ != old) onValueChanged.Invoke(value_);
}

void Slider::Awake() {
  Selectable::Awake();
  // Brings a loaded value into range without raising onValueChanged.
  value_ = Clamped(value_);
  UpdateVisuals();
}

// Values set through data or animation show without a call.
void Slider::LateUpdate() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  // Screen y grows downwards, so "bottom to top" grows from anchor y = 1.
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::BottomToTop;
  if (RectTransform* fill = fillRect.Get()) {
    glm::vec2 lo(0, 0), hi(1, 1);
    const int axis = horizontal ? 0 : 1;
    // Only one edge moves along the slider's axis. At n = 0.3 a reversed fill spans 0.7 to 1, a
    // forward one 0 to 0.3.
    if (reversed) lo[axis] = 1 - n;
    else hi[axis] = n;
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (RectTransform* handle = handleRect.Get()) {
    const int axis = horizontal ? 0 : 1;
    glm::vec2 lo(0, 0), hi(1, 1);
    // Both anchors coincide on this axis, so the handle keeps its own size there and only its
    // position follows the value.
    lo[axis] = hi[axis] = reversed ? 1 - n : n;
    handle->anchorMin = lo;
    handle->anchorMax = hi;
  }
}

// The handle's parent is preferred because the handle's anchors are fractions of that rect, which
// puts the handle under the pointer. A track scaled to nothing or without extent leaves the value
// as it was.
void Slider::SetFromPointer(glm::vec2 screen) {
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.Get(); h && h->transform().parent())
    area = h->transform().parent()->gameObject().GetComponent<RectTransform>();
  if (!area)
    if (RectTransform* f = fillRect.Get(); f && f->transform().parent())
      area = f->transform().parent()->gameObject().GetComponent<RectTransform>();
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  glm::vec2 local;
  if (!area->ScreenPointToLocal(screen, local)) return;
  const glm::vec2 size = area->Size();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const float extent = horizontal ? size.x : size.y;
  if (extent <= 0) return;
  float n = std::clamp((horizontal ? local.x : local.y) / extent, 0.f, 1.f);
  // RightToLeft on a 200-unit track, pressed at 50: 0.25 becomes 0.75, which is 7.5 in a range of
  // 0 to 10.
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::BottomToTop) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
  // The base records the press for the tint; the value then jumps to the pointer without waiting
  // for a drag.
  Selectable::OnPointerDown(eventData);
  if (IsInteractable()) SetFromPointer(eventData.position);
}

void Slider::OnDrag(const PointerEventData& eventData) {
  if (IsInteractable()) SetFromPointer(eventData.position);
}

}  // namespace engine
