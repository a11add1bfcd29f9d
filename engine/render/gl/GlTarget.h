#pragma once
// A framebuffer the backend draws into: a render texture's, the back buffer, or the
// shown window's own (fbo 0).
#include "engine/render/gl/GlApi.h"

namespace engine::gl {

struct GlTarget {
  GLuint fbo = 0;
  GLuint depth = 0;
  GLuint color = 0;  // the colour texture's GL name
  int width = 0;
  int height = 0;
  // Drawn upside down (clip-space y negated), as every target but the shown window's own
  // framebuffer, so that its first row in memory is the top of the picture.
  bool flipped = true;

  // GL's rects count from the bottom row; ours from the first row in memory, which is
  // the bottom only for the window's own framebuffer.
  GLint GlY(GLint y, GLsizei h) const { return flipped ? y : height - y - h; }
  void Viewport(GLint x, GLint y, GLsizei w, GLsizei h) const { glViewport(x, GlY(y, h), w, h); }
  void Scissor(GLint x, GLint y, GLsizei w, GLsizei h) const { glScissor(x, GlY(y, h), w, h); }
};

}  // namespace engine::gl
