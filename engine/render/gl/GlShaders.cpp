#include "engine/render/gl/GlShaders.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace engine::gl {
namespace {

// Fragment shaders come in variants chosen by #defines (FOG_MODE, TEXTURED) rather than
// by uniforms: a software rasteriser runs both sides of a branch for every pixel, so a
// uniform "off" still paid for the texture fetch and the fog's exponentials.
constexpr const char* kFogGlsl = R"(
// FOG_MODE: 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;   // start, end, density
vec3 Fog(vec3 rgb, float d) {
#if FOG_MODE == 1
  return mix(uFogColor, rgb, clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-5), 0.0, 1.0));
#elif FOG_MODE == 2
  return mix(uFogColor, rgb, clamp(exp(-uFogParams.z * d), 0.0, 1.0));
#elif FOG_MODE == 3
  float k = uFogParams.z * d;
  return mix(uFogColor, rgb, clamp(exp(-k * k), 0.0, 1.0));
#else
  return rgb;
#endif
}
)";

constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance.
layout(location = 3) in mat4 iModel;         // 3..6
layout(location = 7) in mat3 iNormalMatrix;  // 7..9
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iUvTransform;  // offset xy, scale zw
layout(location = 12) in float iLit;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
// FACETED: every triangle's corners share one normal (cubes, planes, quads), so the
// light is the same across it and goes flat, which spares each pixel its interpolation.
#ifdef FACETED
flat out vec3 vLightFront;  // what the light and ambient make of the colour, either side
flat out vec3 vLightBack;
#else
out vec3 vLightFront;
out vec3 vLightBack;
#endif
out vec2 vUv;
out float vDepth;
flat out vec4 vColor;
void main() {
  vec4 eye = uView * (iModel * vec4(aPosition, 1.0));
  // Lambert per vertex: the meshes are flat-faced or finely divided primitives, where
  // it matches per pixel, and it takes the light off every pixel's work.
  vec3 n = normalize(iNormalMatrix * aNormal);
  float facing = dot(n, -uLightDirection);
  vLightFront = iLit > 0.5 ? uAmbient + uLightColor * max(facing, 0.0) : vec3(1.0);
  vLightBack = iLit > 0.5 ? uAmbient + uLightColor * max(-facing, 0.0) : vec3(1.0);
  vUv = aUv * iUvTransform.zw + iUvTransform.xy;
  vDepth = abs(eye.z);
  vColor = iColor;
  gl_Position = uProjection * eye;
}
)";

constexpr const char* kLitFragment = R"(
#ifdef FACETED
flat in vec3 vLightFront;
flat in vec3 vLightBack;
#else
in vec3 vLightFront;
in vec3 vLightBack;
#endif
in vec2 vUv;
in float vDepth;
flat in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  // No discard: blended draws write no depth, and without one llvmpipe and tiled GPUs
  // can test depth before shading.
#ifdef TEXTURED
  vec4 base = vColor * texture(uTexture, vUv);
#else
  vec4 base = vColor;
#endif
  vec3 rgb = base.rgb * (gl_FrontFacing ? vLightFront : vLightBack);
  fragColor = vec4(Fog(rgb, vDepth), base.a);
}
)";

constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aTextured;
uniform mat4 uViewProjection;
uniform mat4 uView;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
flat out float vTextured;
void main() {
  vUv = aUv;
  vColor = aColor;
  vTextured = aTextured;
  vDepth = abs((uView * vec4(aPosition, 1.0)).z);
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vDepth;
flat in float vTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#ifdef PLAIN
  // A run of plain quads only: no texture fetch at all.
  vec4 c = vColor;
#else
  // Plain quads ignore the bound texture, so they can share a draw with textured ones.
  vec4 c = vTextured > 0.5 ? vColor * texture(uTexture, vUv) : vColor;
#endif
  fragColor = vec4(Fog(c.rgb, vDepth), c.a);
}
)";

GLuint CompileShader(GLenum stage, const std::string& source, const char* what) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error(fmt::format("GL: the {} shader does not compile: {}", what, log));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// `defines` go first in both stages: "#define FOG_MODE 1\n" and the like.
GLuint LinkProgram(const char* vertex, const char* fragment, const std::string& defines, const char* what) {
  GLuint vs = CompileShader(GL_VERTEX_SHADER, std::string(gl::kShaderHeader) + defines + vertex, what);
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, std::string(gl::kShaderHeader) + defines + kFogGlsl + fragment, what);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    Log::Error(fmt::format("GL: the {} shader does not link: {}", what, log));
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace

int FogVariant(const FogSettings* fog) {
  if (!fog || !fog->enabled) return 0;
  return fog->mode == FogMode::Linear ? 1 : fog->mode == FogMode::Exponential ? 2 : 3;
}

const LitProgram* GlShaders::Lit(int fog, bool textured, bool faceted) {
  LitProgram& p = lit_[(fog * 2 + (textured ? 1 : 0)) * 2 + (faceted ? 1 : 0)];
  if (!p.program && !p.failed) {
    std::string defines = fmt::format("#define FOG_MODE {}\n{}{}", fog, textured ? "#define TEXTURED\n" : "",
                                      faceted ? "#define FACETED\n" : "");
    p.program = LinkProgram(kLitVertex, kLitFragment, defines, "mesh");
    p.failed = !p.program;
    if (p.program) p.Find();
  }
  return p.program ? &p : nullptr;
}

const SpriteProgram* GlShaders::Sprite(int fog, bool plain) {
  SpriteProgram& p = sprite_[fog * 2 + (plain ? 1 : 0)];
  if (!p.program && !p.failed) {
    p.program = LinkProgram(kSpriteVertex, kSpriteFragment,
                            fmt::format("#define FOG_MODE {}\n{}", fog, plain ? "#define PLAIN\n" : ""), "sprite");
    p.failed = !p.program;
    if (p.program) p.Find();
  }
  return p.program ? &p : nullptr;
}

void GlShaders::Destroy() {
  for (LitProgram& p : lit_) {
    if (p.program) glDeleteProgram(p.program);
    p = {};
  }
  for (SpriteProgram& p : sprite_) {
    if (p.program) glDeleteProgram(p.program);
    p = {};
  }
}

}  // namespace engine::gl
