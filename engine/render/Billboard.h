#pragma once
// A camera-facing square drawn in the 3D pass after opaque meshes: particles and
// other sprites in the world. Blended (alpha, or additive when asked), depth tested,
// never writes depth.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Color.h"
#include "engine/render/RenderHandles.h"

namespace engine {

struct Billboard {
  glm::vec3 position{0};  // centre, world space
  float size = 1;         // side length, world units
  Color color{1, 1, 1, 1};
  float rotation = 0;     // radians, about the view direction
  TextureHandle texture;  // = none: a plain square
  glm::vec4 uv{0, 0, 1, 1};
  bool additive = false;  // adds its light instead of covering (glows, sparks)
};

/// The name the particle system's output goes by.
using ParticleQuad = Billboard;

}  // namespace engine
