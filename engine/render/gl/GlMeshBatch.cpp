/*
 * Uploads meshes and gathers a pass's draw items into instanced runs. Begin clears the lists and
 * derives the culling planes, Add drops items that are off screen or hidden and keys the rest, and
 * Finish sorts the keys, merges neighbours that share state into runs and uploads their instance
 * data. Every mesh's vertex array also points into the one shared instance buffer, so Create has
 * to run before CreateMesh.
 */
#include "engine/render/gl/GlMeshBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine::gl {
namespace {

// Interleaved vertex format.
struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

// Locations 0 to 2 belong to the mesh's own vertices; the instance attributes take 3 to 12.
constexpr GLuint kInstanceFirstLocation = 3;

// An item whose colour alpha is below 0.999 blends even when it is not marked transparent.
bool IsBlended(const DrawItem& item) { return item.transparent || item.color.a < 0.999f; }

}  // namespace

void GlMeshBatch::Create() { glGenBuffers(1, &instanceVbo_); }

void GlMeshBatch::Destroy() {
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  instanceVbo_ = 0;
}

GlMesh GlMeshBatch::CreateMesh(const MeshData& data) const {
  std::vector<MeshVertex> vertices(data.positions.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    vertices[i].position = data.positions[i];
    vertices[i].normal = data.normals.empty() ? glm::vec3(0, 1, 0) : data.normals[i];
    vertices[i].uv = data.uvs.empty() ? glm::vec2(0) : data.uvs[i];
  }
  // The upward normals set above are only placeholders in this case. The real ones are computed on
  // a copy, since the caller's data is const.
  if (data.normals.empty()) {
    MeshData copy = data;
    copy.RecalculateNormals();
    for (size_t i = 0; i < vertices.size(); ++i) vertices[i].normal = copy.normals[i];
  }
  GlMesh mesh;
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glGenBuffers(1, &mesh.ebo);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.data(), GL_STATIC_DRAW);
  // The element buffer binding is stored in the vertex array, so this must happen while mesh.vao
  // is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
  // An attribute pointer remembers the array buffer bound when it is set, so the instance buffer
  // has to replace the mesh's here.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  EnableInstanceAttributes();
  PointInstances(0);
  glBindVertexArray(0);
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());
  // Stays true only if the three corners of each triangle have exactly equal normals; the loop
  // stops at the first triangle that differs. A mesh without triangles counts as faceted.
  mesh.faceted = true;
  for (size_t t = 0; t + 2 < data.indices.size() && mesh.faceted; t += 3) {
    const glm::vec3& n = vertices[data.indices[t]].normal;
    mesh.faceted = n == vertices[data.indices[t + 1]].normal && n == vertices[data.indices[t + 2]].normal;
  }
  data.BoundingSphere(mesh.centre, mesh.radius);
  return mesh;
}

void GlMeshBatch::DestroyMesh(GlMesh& mesh) {
  glDeleteVertexArrays(1, &mesh.vao);
  glDeleteBuffers(1, &mesh.vbo);
  glDeleteBuffers(1, &mesh.ebo);
  mesh = {};
}

// Moves the instance attributes to start at `firstInstance`, which stands in for the base-instance
// draws that GL 3.3 and ES 3.0 lack. The mesh's vertex array and the instance buffer must both be
// bound. Matrices take one location per column: model 3 to 6, normal matrix 7 to 9.
void GlMeshBatch::PointInstances(size_t firstInstance) {
  auto base = firstInstance * sizeof(MeshInstance);
  auto at = [&](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
  const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kInstanceFirstLocation + c, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(kInstanceFirstLocation + 4 + c, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, normalMatrix) + c * sizeof(glm::vec3)));
  glVertexAttribPointer(kInstanceFirstLocation + 7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
  glVertexAttribPointer(kInstanceFirstLocation + 8, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, uvTransform)));
  glVertexAttribPointer(kInstanceFirstLocation + 9, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, lit)));
}

void GlMeshBatch::EnableInstanceAttributes() {
  for (GLuint l = kInstanceFirstLocation; l < kInstanceFirstLocation + 10; ++l) {
    glEnableVertexAttribArray(l);
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(l, 1);
  }
}

void GlMeshBatch::Begin(const glm::mat4& view, const glm::mat4& projection, float viewportHeight) {
  runs_.clear();
  instances_.clear();
  keyed_.clear();
  // The hidden rects go too, so they must be set after Begin and before the items they should hide
  // are added.
  hidden_.clear();
  view_ = view;
  projection_ = projection;
  // Pixels covered by one world unit, at depth 1 for a perspective view: a projection[1][1] of 2
  // and a height of 600 give 600.
  pixelsPerUnit_ = std::abs(projection[1][1]) * viewportHeight * 0.5f;
  // This element feeds eye z into clip w; it is zero for an orthographic projection.
  perspective_ = projection[2][3] != 0;
  // The view's six planes (Gribb and Hartmann), world space, normalised.
  glm::mat4 vp = projection * view;
  // glm stores columns, so each row is gathered across the four of them.
  glm::vec4 rows[4] = {glm::vec4(vp[0][0], vp[1][0], vp[2][0], vp[3][0]),
                       glm::vec4(vp[0][1], vp[1][1], vp[2][1], vp[3][1]),
                       glm::vec4(vp[0][2], vp[1][2], vp[2][2], vp[3][2]),
                       glm::vec4(vp[0][3], vp[1][3], vp[2][3], vp[3][3])};
  const glm::vec4 planes[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                               rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
  for (int i = 0; i < 6; ++i) {
    glm::vec4 p = planes[i];
    float len = glm::length(glm::vec3(p));
    // Unit normals make the plane test in Add a true distance that can be compared with a radius.
    if (len > 0) p /= len;
    planes_[i] = p;
  }
}

// Picks the detail level from the bounding sphere's radius on screen, a smaller image giving a
// higher number. With radius 1, scale 1 and 600 pixels per unit, depth 100 gives 6 pixels and
// level 2, depth 50 gives 12 and level 1, depth 40 gives 15 and level 0.
int GlMeshBatch::DetailFor(const DrawItem& item, const GlMesh& mesh) const {
  float scale = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                          glm::length(glm::vec3(item.model[2]))});
  float pixels = mesh.radius * scale * pixelsPerUnit_;
  if (perspective_) {
    float depth = -(view_ * item.model * glm::vec4(mesh.centre, 1)).z;
    // Around or behind the eye it may fill the view.
    if (depth <= mesh.radius * scale) return 0;
    pixels /= depth;
  }
  return pixels < 6.5f ? 2 : pixels < 15.0f ? 1 : 0;
}

// Whether the sphere's screen image lies inside one of the hidden rects. The image of the
// cube around the sphere is the hull of its eight corners' images as long as all of them
// are in front of the eye; a sphere reaching behind it is never called hidden.
bool GlMeshBatch::Hidden(const glm::vec3& centre, float radius) const {
  const glm::vec3 c(view_ * glm::vec4(centre, 1));
  if (perspective_ && c.z + radius >= -1e-4f) return false;
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner = c + radius * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    const glm::vec4 clip = projection_ * glm::vec4(corner, 1);
    if (clip.w <= 0) return false;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    lo = glm::min(lo, ndc);
    hi = glm::max(hi, ndc);
  }
  // One rect must contain the whole box; two rects that cover it only together do not hide it.
  return std::any_of(hidden_.begin(), hidden_.end(),
                     [&](const glm::vec4& r) { return lo.x >= r.x && lo.y >= r.y && hi.x <= r.z && hi.y <= r.w; });
}

// Returns false for a culled item. `index` must be the item's place in the list later given to
// Finish, and the mesh is kept by address, so it must not move before the runs are used. `underUi`
// is only ever set to true, so the caller initialises it.
bool GlMeshBatch::Add(size_t index, const DrawItem& item, const GlMesh& mesh, GLuint texture, bool* underUi) {
  glm::vec3 centre(item.model * glm::vec4(mesh.centre, 1));
  // The largest axis scale keeps the sphere around the mesh under uneven scaling.
  float scale = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                          glm::length(glm::vec3(item.model[2]))});
  float radius = mesh.radius * scale;
  bool outside = false;
  for (const glm::vec4& p : planes_) outside = outside || glm::dot(glm::vec3(p), centre) + p.w < -radius;
  if (outside) return false;
  if (!hidden_.empty() && Hidden(centre, radius)) {
    if (underUi) *underUi = true;
    return false;
  }
  glm::mat4 modelView = view_ * item.model;
  // Mirroring transforms (a negative scale, a left-handed camera) turn the winding over.
  bool mirrored = glm::determinant(glm::mat3(modelView)) < 0;
  // The sort depth is the eye z of the object's origin, not of its mesh centre.
  keyed_.push_back({index, &mesh, texture, IsBlended(item), item.cullBack, mirrored, modelView[3].z});
  return true;
}

void GlMeshBatch::Finish(std::span<const DrawItem> items) {
  // Opaque items by what they share (mesh, texture, culling, winding) so each group is
  // one instanced draw; blended ones back to front.
  std::sort(keyed_.begin(), keyed_.end(), [](const Keyed& a, const Keyed& b) {
    if (a.blended != b.blended) return !a.blended;
    if (a.blended) return a.depth < b.depth;  // farthest (most negative eye z) first
    // Comparing addresses serves only to bring equal meshes together; the order between groups
    // means nothing.
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.texture != b.texture) return a.texture < b.texture;
    if (a.cullBack != b.cullBack) return a.cullBack;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    return a.depth > b.depth;  // nearest first, so hidden fragments fail the depth test early
  });
  for (const Keyed& k : keyed_) {
    const DrawItem& item = items[k.index];
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling: a scale
    // of (2, 1, 1) becomes (0.5, 1, 1).
    instances_.push_back({item.model, glm::transpose(glm::inverse(glm::mat3(item.model))), item.color,
                          {item.uvOffset.x, item.uvOffset.y, item.uvScale.x, item.uvScale.y},
                          item.lit ? 1.0f : 0.0f});
    // Only neighbours in sorted order merge, so blended items keep their back-to-front order even
    // when they share a run.
    Run* last = runs_.empty() ? nullptr : &runs_.back();
    if (last && last->mesh == k.mesh && last->texture == k.texture && last->blended == k.blended &&
        last->cullBack == k.cullBack && last->mirrored == k.mirrored) {
      ++last->count;
    } else {
      runs_.push_back({instances_.size() - 1, 1, k.mesh, k.texture, k.blended, k.cullBack, k.mirrored});
    }
  }
  if (!instances_.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    auto bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance));
    // Asking for fresh storage first lets the driver keep the old contents for draws still in
    // flight instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());
  }
}

}  // namespace engine::gl
