#pragma once
// Mixin for UI components that take the keyboard focus (input fields): called when
// the event system's selected object changes away from this one.
namespace engine {

class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

}  // namespace engine
