#pragma once
// The backend's shader programs. They come in variants chosen by #defines (fog mode,
// textured or not, faceted mesh or smooth) and each variant is linked on first use.
#include <string>

#include "engine/render/SceneView.h"
#include "engine/render/gl/GlApi.h"

namespace engine::gl {

// The fog variant a pass draws with: 0 off, 1 linear, 2 exponential, 3 squared.
int FogVariant(const FogSettings* fog);

struct FogUniforms {
  GLint color = -1, params = -1;
  void Find(GLuint program) {
    color = glGetUniformLocation(program, "uFogColor");
    params = glGetUniformLocation(program, "uFogParams");
  }
  void Set(const FogSettings* fog) const {
    if (FogVariant(fog) == 0) return;
    glUniform3f(color, fog->color.r, fog->color.g, fog->color.b);
    glUniform3f(params, fog->start, fog->end, fog->density);
  }
};

struct LitProgram {
  GLuint program = 0;
  GLint view = -1, projection = -1;
  GLint texture = -1, lightDirection = -1, lightColor = -1, ambient = -1;
  FogUniforms fog;
  bool failed = false;  // did not link: not tried again
  void Find() {
    view = glGetUniformLocation(program, "uView");
    projection = glGetUniformLocation(program, "uProjection");
    texture = glGetUniformLocation(program, "uTexture");
    lightDirection = glGetUniformLocation(program, "uLightDirection");
    lightColor = glGetUniformLocation(program, "uLightColor");
    ambient = glGetUniformLocation(program, "uAmbient");
    fog.Find(program);
  }
};

struct SpriteProgram {
  GLuint program = 0;
  GLint viewProjection = -1, view = -1, texture = -1;
  FogUniforms fog;
  bool failed = false;
  void Find() {
    viewProjection = glGetUniformLocation(program, "uViewProjection");
    view = glGetUniformLocation(program, "uView");
    texture = glGetUniformLocation(program, "uTexture");
    fog.Find(program);
  }
};

// Every variant of both programs; a pass needs one or two, so compiling all of them up
// front would hold up the first frame.
class GlShaders {
 public:
  GlShaders() = default;
  GlShaders(const GlShaders&) = delete;
  GlShaders& operator=(const GlShaders&) = delete;

  // A variant's program, linked on first use; nullptr (logged once) when it fails.
  const LitProgram* Lit(int fog, bool textured, bool faceted);
  // `plain`: for runs of quads without a texture (no fetch).
  const SpriteProgram* Sprite(int fog, bool plain = false);

  // Deletes every program linked so far; the context must be current.
  void Destroy();

 private:
  LitProgram lit_[16];  // [(fog * 2 + textured) * 2 + faceted]
  SpriteProgram sprite_[8];  // [fog * 2 + plain]
};

}  // namespace engine::gl
