#pragma once
// Textured and plain quads (the UI, billboards) gathered into one vertex buffer and
// drawn in runs: one call per run of the same clip and texture. UI quads lie in one
// plane, so a quad may join an earlier run when it overlaps nothing drawn after that
// run: a screen of panels, icons and labels then takes a few draws instead of one per
// change of texture.
#include <cstddef>
#include <cstdint>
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
  // have one (small plain quads fit in any run).
  struct Run {
    size_t first = 0;  // in drawing order, once Draw has put the quads in it
    size_t count = 0;
    GLuint texture = 0;  // 0 while the run holds only plain quads: drawn without a fetch
    bool keepPlain = false;  // holds a large plain quad, which keeps textured ones out
    bool opaque = false;     // only large plain quads of full alpha: drawn without blending
    bool clipped = false;
    PixelRect clip;
    uint32_t head = 0, tail = 0;  // its quads in the order given, a list through next_
    glm::vec4 box{0};             // around them: min x, min y, max x, max y
  };

  // A plain quad of at least this many pixels keeps out of textured runs: there the
  // texture fetch runs for its every pixel too (a software rasteriser runs both sides
  // of the shader's branch), which costs more than the draw call a run of its own does.
  static constexpr float kLargePlainPixels = 1024;

  // The vertex array and buffers; the context must be current.
  void Create();
  void Destroy();

  // Empties the batch and makes room for `quads`. `flat`: the quads lie in one plane
  // (the UI), so those that do not overlap may be drawn in another order.
  void Begin(size_t quads, bool flat);
  // Appends a quad (corners top-left, bottom-left, bottom-right, top-right) and files it
  // into a run; `texture` 0 draws it plain. `pixels`: its area on screen, where known.
  void Append(const glm::vec3 corners[4], glm::vec4 uv, Color color, GLuint texture,
              const std::optional<PixelRect>& clip, float pixels = 0);
  bool Empty() const { return runs_.empty(); }
  std::vector<Run>& Runs() { return runs_; }

  bool HasPlainRun() const;
  bool HasTexturedRun() const;

  // Uploads the quads and draws every run into `target` (bound), plain runs with
  // `plainProgram` and the others with `texturedProgram` (their uniforms set), blending
  // on (as the caller set it) but for opaque runs. Returns the draw calls made.
  int Draw(const GlTarget& target, GLuint plainProgram, GLuint texturedProgram);

 private:
  // How many runs back a quad may look for one to join, and how many of their quads'
  // boxes it may test on the way: a long text under many small runs stays linear. A
  // draw call costs llvmpipe's calling thread some 20 us, a box test a nanosecond.
  static constexpr size_t kLookBack = 16;
  static constexpr int kOverlapTests = 256;

  void EnsureCapacity(size_t quads);
  bool Overlaps(const Run& run, const glm::vec4& box, int& budget) const;

  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  size_t quadCapacity_ = 0;
  bool flat_ = false;
  std::vector<SpriteVertex> vertices_;  // as appended
  std::vector<glm::vec4> boxes_;        // each quad's, as Run::box
  std::vector<uint32_t> next_;          // each quad's successor in its run
  std::vector<SpriteVertex> ordered_;   // run by run, as drawn
  std::vector<Run> runs_;
};

}  // namespace engine::gl
