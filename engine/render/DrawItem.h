#pragma once
// One mesh to draw in a 3D pass.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/render/Color.h"
#include "engine/render/RenderHandles.h"

namespace engine {

struct DrawItem {
  MeshHandle mesh;
  glm::mat4 model{1};
  Color color{1, 1, 1, 1};   // multiplies the texture; alpha below 1 draws it blended
  TextureHandle texture;     // = none: flat colour
  glm::vec2 uvOffset{0, 0};  // uv' = uv * uvScale + uvOffset
  glm::vec2 uvScale{1, 1};
  bool lit = true;           // false: colour as given, no light (3D text, effects); fog still applies
  bool transparent = false;  // blended and drawn after opaque items even at alpha 1 (textures with alpha)
  bool cullBack = true;      // false: both sides visible
  // Coarser stand-ins for `mesh` (same shape, fewer triangles) that a backend may draw
  // instead when the item is small in the view: [0] a little, [1] much coarser. Empty:
  // `mesh` always. Triangle setup is most of a software rasteriser's cost for small
  // round meshes, and a few pixels across cannot show 16 segments.
  MeshHandle coarser[2];
};

}  // namespace engine
