#pragma once
// The built-in meshes, in the unit sizes game data assumes:
//   Cube      1 x 1 x 1, centred on the origin.
//   Sphere    diameter 1, centred.
//   Capsule   height 2 along Y (ends at y = -1 and y = 1), radius 0.5.
//   Cylinder  height 2 along Y, radius 0.5.
//   Cone      height 1 along Y (apex at y = 0.5, base at y = -0.5), base radius 0.5.
//   Plane     10 x 10 on XZ facing +Y, 10 x 10 cells.
//   Quad      1 x 1 on XY facing -Z.
//   Head      the sphere in two sub-meshes: 0 the skull, 1 the face, the part facing
//             +Z (a character's forward), whose uv spans 0..1 across it so one cell of
//             a face atlas fills it.
// Faces read left to right along the face's right = normal x up (a quad's +X, a plane's +X
// seen from above with +Z up), which is how they look to a camera in the left-handed world
// the game's data is written in; front faces are decided by the renderer from the
// transform's determinant, so either handedness culls correctly.
#include <optional>
#include <string_view>

#include "engine/render/MeshData.h"

namespace engine {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Cone, Plane, Quad, Head };

class Primitives {
 public:
  static MeshData Cube();
  static MeshData Sphere(int segments = 16, int rings = 12);
  static MeshData Capsule(int segments = 16, int ringsPerCap = 4);
  static MeshData Cylinder(int segments = 16);
  static MeshData Cone(int segments = 16);
  static MeshData Plane(int cells = 10);
  static MeshData Quad();
  static MeshData Head(int segments = 16, int rings = 12);

  /// The type's mesh at a level of detail: 0 as above; 1 and 2, for round types (sphere,
  /// capsule, cylinder, cone), with 12 and 8 segments round and fewer rings, for when
  /// they are small on screen. Other types and levels give level 0.
  static MeshData Create(PrimitiveType type, int detail = 0);
  /// Whether Create gives coarser meshes of `type` at levels 1 and 2.
  static bool HasDetailLevels(PrimitiveType type);
  /// "Cube", "Sphere", … as written in asset files; nullopt for anything else.
  static std::optional<PrimitiveType> Parse(std::string_view name);
  static const char* Name(PrimitiveType type);
};

}  // namespace engine
