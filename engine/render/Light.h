#pragma once
// A directional light: it shines along its object's forward (+Z) with a colour and an
// intensity. The renderer uses one: the first enabled light on an active object (in the
// order they woke); more are ignored. Without one, meshes get the ambient light only.
// Shadows are not drawn; the mode is kept so data and game code can read it.
#include "engine/object/Behaviour.h"
#include "engine/render/Color.h"

namespace engine {

/// Numbered as exported scene data numbers them.
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light final : public Behaviour {
 public:
  static void Describe(TypeBuilder<Light>& t);

  Color color{1, 1, 1, 1};              // = white
  float intensity = 1;                  // = 1; 0 switches it off
  LightShadows shadows = LightShadows::None;
};

}  // namespace engine
