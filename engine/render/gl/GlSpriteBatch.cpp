#include "engine/render/gl/GlSpriteBatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/Image.h"

namespace engine::gl {

void GlSpriteBatch::Create() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                        reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<const void*>(offsetof(SpriteVertex, textured)));
  EnsureCapacity(1024);
  glBindVertexArray(0);
}

void GlSpriteBatch::Destroy() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  vao_ = vbo_ = ebo_ = 0;
}

void GlSpriteBatch::EnsureCapacity(size_t quads) {
  if (quads <= quadCapacity_) return;
  size_t capacity = std::max<size_t>(quads, std::max<size_t>(quadCapacity_ * 2, 256));
  std::vector<uint32_t> indices(capacity * 6);
  for (size_t q = 0; q < capacity; ++q) {
    auto v = static_cast<uint32_t>(q * 4);
    uint32_t* i = &indices[q * 6];
    i[0] = v; i[1] = v + 1; i[2] = v + 2; i[3] = v; i[4] = v + 2; i[5] = v + 3;
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  quadCapacity_ = capacity;
  vertices_.reserve(capacity * 4);
  ordered_.reserve(capacity * 4);
  boxes_.reserve(capacity);
  next_.reserve(capacity);
}

void GlSpriteBatch::Begin(size_t quads, bool flat) {
  vertices_.clear();
  boxes_.clear();
  next_.clear();
  runs_.clear();
  flat_ = flat;
  EnsureCapacity(quads);
}

namespace {

// Boxes that only touch share no pixel: GL gives a pixel on a shared edge to one side.
// Written so that a box with a NaN in it overlaps everything: such a quad keeps order.
bool BoxesOverlap(const glm::vec4& a, const glm::vec4& b) {
  return !(a.z <= b.x || b.z <= a.x || a.w <= b.y || b.w <= a.y);
}

}  // namespace

bool GlSpriteBatch::Overlaps(const Run& run, const glm::vec4& box, int& budget) const {
  if (!BoxesOverlap(run.box, box)) return false;
  for (uint32_t q = run.head;; q = next_[q]) {
    // Out of budget counts as overlapping: the quad keeps its place, as without merging.
    if (--budget < 0 || BoxesOverlap(boxes_[q], box)) return true;
    if (q == run.tail) return false;
  }
}

void GlSpriteBatch::Append(const glm::vec3 corners[4], glm::vec4 uv, Color color, GLuint texture,
                           const std::optional<PixelRect>& clip, float pixels) {
  glm::u8vec4 bytes = ToBytes(color);
  // A quad of no alpha changes no pixel under this blend (colour and coverage alike),
  // and screens keep full-size invisible panels (fades, touch blockers): a software
  // rasteriser would blend every pixel of each for nothing.
  if (bytes.a == 0) return;
  float textured = texture ? 1.0f : 0.0f;
  vertices_.push_back({corners[0], {uv.x, uv.y}, bytes, textured});
  vertices_.push_back({corners[1], {uv.x, uv.w}, bytes, textured});
  vertices_.push_back({corners[2], {uv.z, uv.w}, bytes, textured});
  vertices_.push_back({corners[3], {uv.z, uv.y}, bytes, textured});
  const auto quad = static_cast<uint32_t>(vertices_.size() / 4 - 1);
  glm::vec4 box(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
  for (int c = 1; c < 4; ++c)
    box = {std::min(box.x, corners[c].x), std::min(box.y, corners[c].y), std::max(box.z, corners[c].x),
           std::max(box.w, corners[c].y)};
  boxes_.push_back(box);
  next_.push_back(quad);
  const bool largePlain = texture == 0 && pixels >= kLargePlainPixels;
  // Under the UI's blend a plain quad of full alpha leaves its colour and full coverage
  // whatever is under it, so its run may skip the blend and the read of the target.
  const bool opaque = flat_ && largePlain && bytes.a == 255;
  auto fits = [&](const Run& run) {
    bool sameClip = run.clipped == clip.has_value() && (!clip || run.clip == *clip);
    return sameClip && run.opaque == opaque &&
           (texture == 0 ? !largePlain || run.texture == 0
                         : run.texture == texture || (run.texture == 0 && !run.keepPlain));
  };
  // Back through the runs while the quad overlaps none of their quads: it may be drawn
  // before them.
  const size_t look = flat_ ? std::min(runs_.size(), kLookBack) : std::min<size_t>(runs_.size(), 1);
  int budget = kOverlapTests;
  for (size_t back = 1; back <= look; ++back) {
    Run& run = runs_[runs_.size() - back];
    if (fits(run)) {
      if (texture) run.texture = texture;
      run.keepPlain = run.keepPlain || largePlain;
      next_[run.tail] = quad;
      run.tail = quad;
      run.box = {std::min(run.box.x, box.x), std::min(run.box.y, box.y), std::max(run.box.z, box.z),
                 std::max(run.box.w, box.w)};
      ++run.count;
      return;
    }
    if (Overlaps(run, box, budget)) break;
  }
  runs_.push_back({0, 1, texture, largePlain, opaque, clip.has_value(), clip.value_or(PixelRect{}), quad, quad, box});
}

bool GlSpriteBatch::HasPlainRun() const {
  return std::any_of(runs_.begin(), runs_.end(), [](const Run& r) { return r.texture == 0; });
}

bool GlSpriteBatch::HasTexturedRun() const {
  return std::any_of(runs_.begin(), runs_.end(), [](const Run& r) { return r.texture != 0; });
}

int GlSpriteBatch::Draw(const GlTarget& target, GLuint plainProgram, GLuint texturedProgram) {
  ordered_.clear();
  for (Run& run : runs_) {
    run.first = ordered_.size() / 4;
    for (uint32_t q = run.head;; q = next_[q]) {
      const SpriteVertex* corners = &vertices_[size_t{q} * 4];
      ordered_.insert(ordered_.end(), corners, corners + 4);
      if (q == run.tail) break;
    }
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  auto bytes = static_cast<GLsizeiptr>(ordered_.size() * sizeof(SpriteVertex));
  // Orphan the old storage so the driver need not wait for draws still reading it.
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, ordered_.data());
  int calls = 0;
  GLuint program = 0;
  bool blending = true;
  for (const Run& run : runs_) {
    if (run.opaque == blending) {
      if (run.opaque) glDisable(GL_BLEND); else glEnable(GL_BLEND);
      blending = !run.opaque;
    }
    if (GLuint wanted = run.texture ? texturedProgram : plainProgram; wanted != program) {
      glUseProgram(wanted);
      program = wanted;
    }
    if (run.clipped) {
      // Whole pixels; GL keeps a pixel when its centre is inside.
      auto x0 = static_cast<GLint>(std::lround(run.clip.x)), y0 = static_cast<GLint>(std::lround(run.clip.y));
      auto x1 = static_cast<GLint>(std::lround(run.clip.Right())), y1 = static_cast<GLint>(std::lround(run.clip.Bottom()));
      target.Scissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    } else {
      glScissor(0, 0, target.width, target.height);
    }
    if (run.texture) glBindTexture(GL_TEXTURE_2D, run.texture);
    if (run.count > 0)
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(run.first * 6 * sizeof(uint32_t)));
    ++calls;
  }
  if (!blending) glEnable(GL_BLEND);
  return calls;
}

}  // namespace engine::gl
