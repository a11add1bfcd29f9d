#pragma once
// Scrolls the texture of one material of the mesh renderer on the same object along X or
// Y: the offset is the time since the game started × Speed, so a pause and a resume jump
// to where the scroll would be. The offset is kept within [0, 1) (a texture repeats
// every 1), so it never grows until float steps show in the scroll.
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/render/Material.h"

namespace Vantor::Casual::SDK {

enum class OffsetAxis : int32_t { X = 0, Y = 1 };

class MaterialOffsetAnimator : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<MaterialOffsetAnimator>& t);

  OffsetAxis Axis = OffsetAxis::X;
  float Speed = -0.1f;
  int32_t MaterialIndex = 0;
  engine::Ref<engine::Material> MaterialReference;  // its own copy, taken at start
  float Offset = 0.f;
  bool Paused = false;

  void PauseAnim(bool pause) { Paused = pause; }
  /// time × speed wrapped into [0, 1).
  static float WrappedOffset(double time, float speed);

  void Start() override;
  void Update() override;
};

}  // namespace Vantor::Casual::SDK
