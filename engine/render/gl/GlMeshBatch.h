#pragma once
// Meshes on the GPU and one pass's mesh draws: the items inside the view, sorted and
// grouped so that each group is one instanced draw.
#include <cstddef>
#include <span>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/DrawItem.h"
#include "engine/render/MeshData.h"
#include "engine/render/gl/GlApi.h"

namespace engine::gl {

struct GlMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  glm::vec3 centre{0};  // bounding sphere, mesh space
  float radius = 0;
  bool faceted = false;  // each triangle's corners share one normal: lit flat (GlShaders)
};

// What a mesh instance carries to the shader; one per draw item.
struct MeshInstance {
  glm::mat4 model;
  glm::mat3 normalMatrix;
  glm::vec4 color;
  glm::vec4 uvTransform;
  float lit;
};

class GlMeshBatch {
 public:
  // One pass's mesh draws: the instances in drawing order, in runs drawn by one call each.
  struct Run {
    size_t first = 0;
    size_t count = 0;
    const GlMesh* mesh = nullptr;
    GLuint texture = 0;
    bool blended = false;
    bool cullBack = true;
    bool mirrored = false;
  };

  // The instance buffer; the context must be current.
  void Create();
  void Destroy();

  // Uploads a mesh whose data is valid, with its vertex array pointing at the instances.
  GlMesh CreateMesh(const MeshData& data) const;
  static void DestroyMesh(GlMesh& mesh);

  // Starts a pass seen through `view` and `projection` (unflipped) into a viewport
  // `viewportHeight` pixels high.
  void Begin(const glm::mat4& view, const glm::mat4& projection, float viewportHeight);
  // The level of detail an item drawn with `mesh` needs (DrawItem::coarser): 0 the mesh
  // itself, 1 or 2 when its bounding sphere is under 15 or 6.5 pixels in radius, where
  // 12 and 8 segments round stray from a true circle by under half a pixel.
  int DetailFor(const DrawItem& item, const GlMesh& mesh) const;
  // Rects of the view (normalised device x0, y0, x1, y1, y up) that opaque interface will
  // cover: an item wholly inside one is left out as if out of view. Until the next Begin.
  void HideUnder(std::span<const glm::vec4> rects) { hidden_.assign(rects.begin(), rects.end()); }
  // Files items[index] drawn with `mesh` and `texture`; false when it is out of view
  // (then *underUi tells whether it was inside the view but hidden by HideUnder's rects).
  bool Add(size_t index, const DrawItem& item, const GlMesh& mesh, GLuint texture, bool* underUi = nullptr);
  // Sorts what was added into runs and uploads their instances.
  void Finish(std::span<const DrawItem> items);

  const std::vector<Run>& Runs() const { return runs_; }

  // Points the instance attributes of the bound mesh VAO at the run's first instance
  // (GL 3.3 has no base instance, so the offset goes into the pointers).
  static void PointInstances(size_t firstInstance);

 private:
  struct Keyed {
    size_t index;
    const GlMesh* mesh;
    GLuint texture;
    bool blended, cullBack, mirrored;
    float depth;
  };

  static void EnableInstanceAttributes();
  bool Hidden(const glm::vec3& centre, float radius) const;

  GLuint instanceVbo_ = 0;
  glm::mat4 view_{1};
  glm::mat4 projection_{1};
  std::vector<glm::vec4> hidden_;
  float pixelsPerUnit_ = 0;  // on screen, of a unit at depth 1 (perspective) or anywhere
  bool perspective_ = true;
  glm::vec4 planes_[6];
  std::vector<Keyed> keyed_;
  std::vector<MeshInstance> instances_;
  std::vector<Run> runs_;
};

}  // namespace engine::gl
