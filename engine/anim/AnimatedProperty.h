#pragma once
// What one curve of a clip drives, parsed once when the clip loads so the component
// glue binds targets without re-reading strings every frame.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class AnimatedPropertyKind {
  Position,  ///< local position, one axis
  Rotation,  ///< local Euler angles in degrees, one axis
  Scale,     ///< local scale, one axis
  Active,    ///< the object's active flag: on while the value is above 0.5
  Field,     ///< a float field of a component, or one channel of a colour/vector field
};

struct AnimatedProperty {
  AnimatedPropertyKind kind = AnimatedPropertyKind::Field;
  /// Axis 0..2 (x, y, z) for the transform kinds; channel 0..3 (r/x, g/y, b/z, a/w) of a
  /// field; -1 for a plain float field and for Active.
  int channel = -1;
  std::string component;  ///< component type name of a Field ("CanvasGroup", "Image")
  std::string field;      ///< field name of a Field ("alpha", "fillAmount", "color")

  /// Accepts "position.x|y|z", "rotation.x|y|z", "scale.x|y|z", "active",
  /// "<Component>.<field>" and "<Component>.<field>.<r|g|b|a|x|y|z|w>".
  /// On failure returns nothing and sets *error to the reason (without a location).
  static std::optional<AnimatedProperty> Parse(std::string_view text, std::string* error);

  /// The text form Parse accepts.
  std::string ToString() const;

  /// The value an Active curve's sample turns into.
  static bool IsOn(float value) { return value > 0.5f; }
};

}  // namespace engine
