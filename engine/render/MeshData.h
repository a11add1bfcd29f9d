#pragma once
// Triangle mesh data on the CPU, independent of any backend. Triangles are listed
// counter-clockwise when seen from their front (right-handed: cross(b - a, c - a) points
// along the front normal). UV (0,0) is the top-left of an image, its first row.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  // one per position, unit length; may be empty (see RecalculateNormals)
  std::vector<glm::vec2> uvs;      // one per position; may be empty (all zero then)
  std::vector<uint32_t> indices;   // three per triangle
  /// Parts of `indices` drawn with their own material (a head's face). Empty: the
  /// whole mesh is sub-mesh 0.
  struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };
  std::vector<SubMesh> subMeshes;

  int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  /// Sub-mesh `i` on its own: the same vertices, only its triangles (the whole mesh for
  /// a mesh without sub-meshes).
  MeshData ExtractSubMesh(int i) const;

  size_t TriangleCount() const { return indices.size() / 3; }

  /// Empty when the mesh can be drawn; otherwise what is wrong, e.g.
  /// "index 7 is 12 but the mesh has 8 vertices".
  std::string Validate() const;

  /// Smooth normals from the triangles (area weighted), replacing any there were.
  void RecalculateNormals();

  /// A sphere around every vertex (centre of the bounding box, farthest vertex); the
  /// renderer skips meshes whose sphere is out of view.
  void BoundingSphere(glm::vec3& centre, float& radius) const;

  /// Appends `other` (its indices shifted), for composing simple models from primitives.
  void Append(const MeshData& other);
};

}  // namespace engine
