/*
 * Checks, measures and combines triangle meshes held as parallel per-vertex arrays plus an index
 * list. Validate reports the first problem it finds as text, and an empty string means the mesh
 * passed. The other methods do not call it: they fall back to defaults for absent normals and uvs,
 * and skip or clamp some bad index data.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

std::string MeshData::Validate() const {
  if (positions.empty()) return "the mesh has no vertices";
  if (!normals.empty() && normals.size() != positions.size())
    return fmt::format("{} normals for {} vertices", normals.size(), positions.size());
  if (!uvs.empty() && uvs.size() != positions.size())
    return fmt::format("{} uvs for {} vertices", uvs.size(), positions.size());
  if (indices.empty()) return "the mesh has no triangles";
  if (indices.size() % 3 != 0)
    return fmt::format("{} indices is not a whole number of triangles", indices.size());
  for (size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] >= positions.size())
      return fmt::format("index {} is {} but the mesh has {} vertices", i, indices[i],
                         positions.size());
  }
  for (size_t i = 0; i < positions.size(); ++i) {
    const glm::vec3& p = positions[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return fmt::format("vertex {} is not a finite position", i);
  }
  return {};
}

void MeshData::RecalculateNormals() {
  normals.assign(positions.size(), glm::vec3(0));
  // Stops before an incomplete last triangle: with 8 indices, t takes 0 and 3 only.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // The cross product's length is twice the area, which gives the weighting for free.
    glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    // A right triangle with legs of 1 adds a vector of length 1, one with legs of 2 adds length 4,
    // so the larger face pulls the shared normal four times as hard.
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  // A vertex that no triangle uses, or whose faces cancel out, has a zero sum; it gets straight up
  // instead of a division by zero.
  for (auto& n : normals) {
    float len = glm::length(n);
    n = len > 0 ? n / len : glm::vec3(0, 1, 0);
  }
}

void MeshData::BoundingSphere(glm::vec3& centre, float& radius) const {
  centre = glm::vec3(0);
  radius = 0;
  if (positions.empty()) return;
  glm::vec3 lo = positions[0], hi = positions[0];
  for (const glm::vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  centre = (lo + hi) * 0.5f;
  // Measuring to the vertices gives a tighter fit than half the box diagonal: six points at ±1 on
  // the axes need radius 1, not 1.73.
  for (const glm::vec3& p : positions) radius = std::max(radius, glm::distance(p, centre));
}

void MeshData::Append(const MeshData& other) {
  // Has to be read before positions grows. Appending to 8 vertices turns the other mesh's index 2
  // into 10.
  auto base = static_cast<uint32_t>(positions.size());
  // Keep the attribute arrays parallel even when one side left them empty.
  if (normals.size() < positions.size()) normals.resize(positions.size(), glm::vec3(0, 1, 0));
  if (uvs.size() < positions.size()) uvs.resize(positions.size(), glm::vec2(0));
  positions.insert(positions.end(), other.positions.begin(), other.positions.end());
  // Padding resizes to the new vertex count, so this must follow the insertion of the positions.
  if (other.normals.size() == other.positions.size())
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
  else
    normals.resize(positions.size(), glm::vec3(0, 1, 0));
  if (other.uvs.size() == other.positions.size())
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
  else
    uvs.resize(positions.size(), glm::vec2(0));
  for (uint32_t i : other.indices) indices.push_back(base + i);
}

// The result has no sub-mesh list and so counts as one sub-mesh. A mesh without a list gives all
// its triangles whatever `i` is; with a list, an `i` out of range gives the vertices and no
// triangles.
MeshData MeshData::ExtractSubMesh(int i) const {
  MeshData out;
  out.positions = positions;
  out.normals = normals;
  out.uvs = uvs;
  if (subMeshes.empty() || i < 0 || i >= static_cast<int>(subMeshes.size())) {
    if (subMeshes.empty()) out.indices = indices;
    return out;
  }
  const SubMesh& sm = subMeshes[static_cast<size_t>(i)];
  // Clamps a range that runs past the index list: first 30 and count 12 in a list of 36 give
  // indices 30 to 35.
  const size_t first = std::min<size_t>(sm.firstIndex, indices.size());
  const size_t last = std::min<size_t>(first + sm.indexCount, indices.size());
  out.indices.assign(indices.begin() + static_cast<std::ptrdiff_t>(first), indices.begin() + static_cast<std::ptrdiff_t>(last));
  return out;
}

}  // namespace engine
