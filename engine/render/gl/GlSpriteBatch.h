#pragma once
// Textured and plain quads (the UI, billboards) gathered into one vertex buffer and
// drawn in runs: one call per run of the same clip and texture.
#include <cstddef>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <glm/gtc/type_precision.hpp>

#include "engine/render/Color.h"
#include "engine/render/PixelRect.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlTarget.h"

namespace engine::gl {

struct SpriteVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::u8vec4 color;
  float textured;
};

class GlSpriteBatch {
 public:
  // A run of sprite quads drawn in one call: same clip, and one texture for those that
  // have one (plain quads fit in any run).
  struct Run {
    size_t first = 0;
    size_t count = 0;
    GLuint texture = 0;  // 0 while the run holds only plain quads
    bool clipped = false;
    PixelRect clip;
  };

  // The vertex array and buffers; the context must be current.
  void Create();
  void Destroy();

  // Empties the batch and makes room for `quads`.
  void Begin(size_t quads);
  // Appends a quad (corners top-left, bottom-left, bottom-right, top-right) and files it
  // into a run; `texture` 0 draws it plain.
  void Append(const glm::vec3 corners[4], glm::vec4 uv, Color color, GLuint texture,
              const std::optional<PixelRect>& clip);
  bool Empty() const { return runs_.empty(); }
  std::vector<Run>& Runs() { return runs_; }

  // Uploads the quads and draws every run into `target` (bound, with the program set);
  // `white` stands in for plain runs' texture. Returns the draw calls made.
  int Draw(const GlTarget& target, GLuint white);

 private:
  void EnsureCapacity(size_t quads);

  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  size_t quadCapacity_ = 0;
  std::vector<SpriteVertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace engine::gl
