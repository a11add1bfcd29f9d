#include "engine/render/gl/GlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/platform/Log.h"
#include "engine/render/HandlePool.h"
#include "engine/render/gl/Window.h"

namespace engine {
namespace {

// ---------------------------------------------------------------------------------------
// Shaders

constexpr const char* kFogGlsl = R"(
uniform int uFogMode;      // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;   // start, end, density
float FogFactor(float d) {
  if (uFogMode == 1) return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-5), 0.0, 1.0);
  if (uFogMode == 2) return clamp(exp(-uFogParams.z * d), 0.0, 1.0);
  if (uFogMode == 3) { float k = uFogParams.z * d; return clamp(exp(-k * k), 0.0, 1.0); }
  return 1.0;
}
)";

constexpr const char* kLitVertex = R"(#version 330 core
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
out vec3 vNormal;
out vec2 vUv;
out float vDepth;
flat out vec4 vColor;
flat out float vLit;
void main() {
  vec4 eye = uView * (iModel * vec4(aPosition, 1.0));
  vNormal = iNormalMatrix * aNormal;
  vUv = aUv * iUvTransform.zw + iUvTransform.xy;
  vDepth = abs(eye.z);
  vColor = iColor;
  vLit = iLit;
  gl_Position = uProjection * eye;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in float vDepth;
flat in vec4 vColor;
flat in float vLit;
uniform sampler2D uTexture;
uniform bool uTextured;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  // No discard: blended draws write no depth, and without one llvmpipe and tiled GPUs
  // can test depth before shading.
  vec4 base = uTextured ? vColor * texture(uTexture, vUv) : vColor;
  vec3 rgb = base.rgb;
  if (vLit > 0.5) {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    rgb *= uAmbient + uLightColor * max(dot(n, -uLightDirection), 0.0);
  }
  fragColor = vec4(mix(uFogColor, rgb, FogFactor(vDepth)), base.a);
}
)";

constexpr const char* kSpriteVertex = R"(#version 330 core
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
  // Plain quads ignore the bound texture, so they can share a draw with textured ones.
  vec4 c = vTextured > 0.5 ? vColor * texture(uTexture, vUv) : vColor;
  fragColor = vec4(mix(uFogColor, c.rgb, FogFactor(vDepth)), c.a);
}
)";

GLuint Compile(GLenum stage, const std::string& source, const char* what) {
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

GLuint Link(const char* vertex, const char* fragment, const char* what) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, what);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, std::string("#version 330 core\n") + kFogGlsl + fragment, what);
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

struct FogUniforms {
  GLint mode = -1, color = -1, params = -1;
  void Find(GLuint program) {
    mode = glGetUniformLocation(program, "uFogMode");
    color = glGetUniformLocation(program, "uFogColor");
    params = glGetUniformLocation(program, "uFogParams");
  }
  void Set(const FogSettings* fog) const {
    int m = 0;
    if (fog && fog->enabled) {
      m = fog->mode == FogMode::Linear ? 1 : fog->mode == FogMode::Exponential ? 2 : 3;
      glUniform3f(color, fog->color.r, fog->color.g, fog->color.b);
      glUniform3f(params, fog->start, fog->end, fog->density);
    }
    glUniform1i(mode, m);
  }
};

struct LitProgram {
  GLuint program = 0;
  GLint view = -1, projection = -1;
  GLint texture = -1, textured = -1, lightDirection = -1, lightColor = -1, ambient = -1;
  FogUniforms fog;
};

struct SpriteProgram {
  GLuint program = 0;
  GLint viewProjection = -1, view = -1, texture = -1;
  FogUniforms fog;
};

// Interleaved vertex formats.
struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};
// What a mesh instance carries to the shader; one per draw item.
struct MeshInstance {
  glm::mat4 model;
  glm::mat3 normalMatrix;
  glm::vec4 color;
  glm::vec4 uvTransform;
  float lit;
};
constexpr GLuint kInstanceFirstLocation = 3;

struct SpriteVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::u8vec4 color;
  float textured;
};

// Every target is drawn upside down (clip-space y negated) so that its first row in
// memory is the top of the picture, as for textures uploaded top row first and as
// ReadPixels reports. Viewport and scissor rects then take top-left coordinates as is.
const glm::mat4 kFlipY = glm::scale(glm::mat4(1), glm::vec3(1, -1, 1));

struct GlTarget {
  GLuint fbo = 0;
  GLuint depth = 0;
  GLuint color = 0;  // the colour texture's GL name
  int width = 0;
  int height = 0;
};

}  // namespace

struct GlRenderBackend::Impl {
  struct Mesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    glm::vec3 centre{0};  // bounding sphere, mesh space
    float radius = 0;
  };
  struct Texture {
    GLuint name = 0;
    int width = 0, height = 0;
    bool ownedByTarget = false;
  };
  struct Target {
    GlTarget gl;
    TextureHandle color;
  };

  Window* window = nullptr;
  GlFrameStats stats;
  HandlePool<Mesh> meshes;
  HandlePool<Texture> textures;
  HandlePool<Target> targets;
  GlTarget backBuffer;
  glm::ivec2 windowSize{0, 0};
  LitProgram lit;
  SpriteProgram sprite;
  GLuint white = 0;
  GLuint spriteVao = 0, spriteVbo = 0, spriteEbo = 0;
  size_t spriteQuadCapacity = 0;
  GLint maxTextureSize = 0;
  std::vector<SpriteVertex> spriteVertices;
  GLuint instanceVbo = 0;
  // One pass's mesh draws: the instances in drawing order, in runs drawn by one call each.
  struct Run {
    size_t first = 0;
    size_t count = 0;
    const Mesh* mesh = nullptr;
    GLuint texture = 0;
    bool blended = false;
    bool cullBack = true;
    bool mirrored = false;
  };
  struct Keyed {
    size_t index;
    const Mesh* mesh;
    GLuint texture;
    bool blended, cullBack, mirrored;
    float depth;
  };
  std::vector<Keyed> keyed;
  std::vector<MeshInstance> instances;
  std::vector<Run> runs;
  std::vector<uint64_t> reported;
  bool reportedGlError = false;

  // ---- Resources

  bool MakeTarget(GlTarget& t, int w, int h, GLuint colorTexture) {
    t.width = w;
    t.height = h;
    t.color = colorTexture;
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error(fmt::format("GL: a {}x{} render target is incomplete (status 0x{:X})", w, h, status));
      FreeTarget(t);
      return false;
    }
    return true;
  }

  static void FreeTarget(GlTarget& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t.fbo = t.depth = 0;
  }

  static GLuint MakeTexture(int w, int h, const void* rgba, const TextureOptions& o) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLint filter = o.smooth ? GL_LINEAR : GL_NEAREST;
    GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return name;
  }

  bool SizeFits(int w, int h, const char* what) const {
    if (w > 0 && h > 0 && w <= maxTextureSize && h <= maxTextureSize) return true;
    Log::Error(fmt::format("{}: {}x{} is not a size this GPU takes (1..{})", what, w, h, maxTextureSize));
    return false;
  }

  // ---- Drawing helpers

  bool FirstReport(char kind, uint32_t id) {
    uint64_t key = (static_cast<uint64_t>(kind) << 32) | id;
    if (std::find(reported.begin(), reported.end(), key) != reported.end()) return false;
    reported.push_back(key);
    return true;
  }

  void Skip(char kind, uint32_t id, const char* what) {
    if (FirstReport(kind, id)) Log::Error(fmt::format("Render: skipped a draw of a missing {} (handle {})", what, id));
  }

  const GlTarget* Resolve(RenderTarget target) {
    if (target.IsWindow()) return backBuffer.fbo ? &backBuffer : nullptr;
    const Target* t = targets.Get(target.texture.id);
    if (!t) {
      Skip('r', target.texture.id, "render texture");
      return nullptr;
    }
    return &t->gl;
  }

  // The texture to bind for a handle: white for none, nullptr for a missing one.
  const GLuint* TextureName(TextureHandle handle) {
    if (!handle) return &white;
    const Texture* t = textures.Get(handle.id);
    if (!t) {
      Skip('t', handle.id, "texture");
      return nullptr;
    }
    return &t->name;
  }

  void EnsureSpriteCapacity(size_t quads) {
    if (quads <= spriteQuadCapacity) return;
    size_t capacity = std::max<size_t>(quads, std::max<size_t>(spriteQuadCapacity * 2, 256));
    std::vector<uint32_t> indices(capacity * 6);
    for (size_t q = 0; q < capacity; ++q) {
      auto v = static_cast<uint32_t>(q * 4);
      uint32_t* i = &indices[q * 6];
      i[0] = v; i[1] = v + 1; i[2] = v + 2; i[3] = v; i[4] = v + 2; i[5] = v + 3;
    }
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    spriteQuadCapacity = capacity;
    spriteVertices.reserve(capacity * 4);
  }

  void UploadSprites() {
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    auto bytes = static_cast<GLsizeiptr>(spriteVertices.size() * sizeof(SpriteVertex));
    // Orphan the old storage so the driver need not wait for draws still reading it.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, spriteVertices.data());
  }

  void DrawSpriteRange(size_t firstQuad, size_t quadCount) {
    if (quadCount == 0) return;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(firstQuad * 6 * sizeof(uint32_t)));
  }

  static void SetBlending(bool on) {
    if (on) {
      glEnable(GL_BLEND);
      // Alpha accumulates too, so a render texture over a clear background keeps
      // coverage in its alpha channel (transparent screenshots, previews in the UI).
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
  }

  // Points the instance attributes of the bound mesh VAO at the run's first instance
  // (GL 3.3 has no base instance, so the offset goes into the pointers).
  static void PointInstances(size_t firstInstance) {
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

  static void EnableInstanceAttributes() {
    for (GLuint l = kInstanceFirstLocation; l < kInstanceFirstLocation + 10; ++l) {
      glEnableVertexAttribArray(l);
      glVertexAttribDivisor(l, 1);
    }
  }

  // Sorts and groups a pass's items: opaque ones by what they share (mesh, texture,
  // culling, winding) so each group is one instanced draw; blended ones back to front.
  void BuildRuns(std::span<const DrawItem> items, const glm::mat4& view, const glm::mat4& projection) {
    runs.clear();
    instances.clear();
    keyed.clear();
    // The view's six planes (Gribb and Hartmann), world space, normalised.
    glm::mat4 vp = projection * view;
    glm::vec4 rows[4] = {glm::vec4(vp[0][0], vp[1][0], vp[2][0], vp[3][0]),
                         glm::vec4(vp[0][1], vp[1][1], vp[2][1], vp[3][1]),
                         glm::vec4(vp[0][2], vp[1][2], vp[2][2], vp[3][2]),
                         glm::vec4(vp[0][3], vp[1][3], vp[2][3], vp[3][3])};
    glm::vec4 planes[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                           rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    for (glm::vec4& p : planes) {
      float len = glm::length(glm::vec3(p));
      if (len > 0) p /= len;
    }
    for (size_t i = 0; i < items.size(); ++i) {
      const DrawItem& item = items[i];
      const Mesh* mesh = meshes.Get(item.mesh.id);
      if (!mesh) {
        Skip('m', item.mesh.id, "mesh");
        continue;
      }
      const GLuint* texture = TextureName(item.texture);
      if (!texture) continue;
      glm::vec3 centre(item.model * glm::vec4(mesh->centre, 1));
      float scale = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                              glm::length(glm::vec3(item.model[2]))});
      float radius = mesh->radius * scale;
      bool outside = false;
      for (const glm::vec4& p : planes) outside = outside || glm::dot(glm::vec3(p), centre) + p.w < -radius;
      if (outside) {
        ++stats.meshesCulled;
        continue;
      }
      ++stats.meshesDrawn;
      glm::mat4 modelView = view * item.model;
      // Mirroring transforms (a negative scale, a left-handed camera) turn the winding over.
      bool mirrored = glm::determinant(glm::mat3(modelView)) < 0;
      keyed.push_back({i, mesh, *texture, IsBlended(item), item.cullBack, mirrored, modelView[3].z});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
      if (a.blended != b.blended) return !a.blended;
      if (a.blended) return a.depth < b.depth;  // farthest (most negative eye z) first
      if (a.mesh != b.mesh) return a.mesh < b.mesh;
      if (a.texture != b.texture) return a.texture < b.texture;
      if (a.cullBack != b.cullBack) return a.cullBack;
      if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
      return a.depth > b.depth;  // nearest first, so hidden fragments fail the depth test early
    });
    for (const Keyed& k : keyed) {
      const DrawItem& item = items[k.index];
      instances.push_back({item.model, glm::transpose(glm::inverse(glm::mat3(item.model))), item.color,
                           {item.uvOffset.x, item.uvOffset.y, item.uvScale.x, item.uvScale.y},
                           item.lit ? 1.0f : 0.0f});
      Run* last = runs.empty() ? nullptr : &runs.back();
      if (last && last->mesh == k.mesh && last->texture == k.texture && last->blended == k.blended &&
          last->cullBack == k.cullBack && last->mirrored == k.mirrored) {
        ++last->count;
      } else {
        runs.push_back({instances.size() - 1, 1, k.mesh, k.texture, k.blended, k.cullBack, k.mirrored});
      }
    }
  }

  static bool IsBlended(const DrawItem& item) { return item.transparent || item.color.a < 0.999f; }

  // A run of sprite quads drawn in one call: same clip, and one texture for those that
  // have one (plain quads fit in any run).
  struct SpriteRun {
    size_t first = 0;
    size_t count = 0;
    GLuint texture = 0;  // 0 while the run holds only plain quads
    bool clipped = false;
    PixelRect clip;
  };
  std::vector<SpriteRun> spriteRuns;

  // Appends a quad and files it into a run; false (nothing appended) for a missing texture.
  bool AppendQuad(const glm::vec3 corners[4], glm::vec4 uv, Color color, TextureHandle handle,
                  const std::optional<PixelRect>& clip) {
    GLuint texture = 0;
    if (handle) {
      const GLuint* name = TextureName(handle);
      if (!name) return false;
      texture = *name;
    }
    glm::u8vec4 bytes = ToBytes(color);
    float textured = texture ? 1.0f : 0.0f;
    // Corners run top-left, bottom-left, bottom-right, top-right.
    spriteVertices.push_back({corners[0], {uv.x, uv.y}, bytes, textured});
    spriteVertices.push_back({corners[1], {uv.x, uv.w}, bytes, textured});
    spriteVertices.push_back({corners[2], {uv.z, uv.w}, bytes, textured});
    spriteVertices.push_back({corners[3], {uv.z, uv.y}, bytes, textured});
    size_t quad = spriteVertices.size() / 4 - 1;
    if (!spriteRuns.empty()) {
      SpriteRun& run = spriteRuns.back();
      bool sameClip = run.clipped == clip.has_value() && (!clip || run.clip == *clip);
      if (sameClip && (texture == 0 || run.texture == 0 || run.texture == texture)) {
        if (texture) run.texture = texture;
        ++run.count;
        return true;
      }
    }
    spriteRuns.push_back({quad, 1, texture, clip.has_value(), clip.value_or(PixelRect{})});
    return true;
  }

  void DrawSpriteRuns(const GlTarget& target) {
    UploadSprites();
    for (const SpriteRun& run : spriteRuns) {
      if (run.clipped) {
        // Whole pixels; GL keeps a pixel when its centre is inside.
        auto x0 = static_cast<GLint>(std::lround(run.clip.x)), y0 = static_cast<GLint>(std::lround(run.clip.y));
        auto x1 = static_cast<GLint>(std::lround(run.clip.Right())), y1 = static_cast<GLint>(std::lround(run.clip.Bottom()));
        glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
      } else {
        glScissor(0, 0, target.width, target.height);
      }
      glBindTexture(GL_TEXTURE_2D, run.texture ? run.texture : white);
      DrawSpriteRange(run.first, run.count);
      ++stats.drawCalls;
    }
  }
};

GlRenderBackend::GlRenderBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(Window& window) {
  window.MakeCurrent();
  int version = epoxy_gl_version();
  if (version < 33 || !epoxy_is_desktop_gl()) {
    Log::Error(fmt::format("GL: OpenGL 3.3 core is needed, the context offers {}.{}", version / 10, version % 10));
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->window = &window;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &impl->maxTextureSize);
  GLint maxRenderbuffer = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
  impl->maxTextureSize = std::min(impl->maxTextureSize, maxRenderbuffer);

  LitProgram& lit = impl->lit;
  lit.program = Link(kLitVertex, kLitFragment, "mesh");
  SpriteProgram& sprite = impl->sprite;
  sprite.program = Link(kSpriteVertex, kSpriteFragment, "sprite");
  if (!lit.program || !sprite.program) {
    if (lit.program) glDeleteProgram(lit.program);
    if (sprite.program) glDeleteProgram(sprite.program);
    return nullptr;
  }
  GLuint p = lit.program;
  lit.view = glGetUniformLocation(p, "uView");
  lit.projection = glGetUniformLocation(p, "uProjection");
  lit.texture = glGetUniformLocation(p, "uTexture");
  lit.textured = glGetUniformLocation(p, "uTextured");
  lit.lightDirection = glGetUniformLocation(p, "uLightDirection");
  lit.lightColor = glGetUniformLocation(p, "uLightColor");
  lit.ambient = glGetUniformLocation(p, "uAmbient");
  lit.fog.Find(p);
  p = sprite.program;
  sprite.viewProjection = glGetUniformLocation(p, "uViewProjection");
  sprite.view = glGetUniformLocation(p, "uView");
  sprite.texture = glGetUniformLocation(p, "uTexture");
  sprite.fog.Find(p);

  const uint8_t white[4] = {255, 255, 255, 255};
  impl->white = Impl::MakeTexture(1, 1, white, {false, true});

  glGenBuffers(1, &impl->instanceVbo);
  glGenVertexArrays(1, &impl->spriteVao);
  glGenBuffers(1, &impl->spriteVbo);
  glGenBuffers(1, &impl->spriteEbo);
  glBindVertexArray(impl->spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, impl->spriteVbo);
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
  impl->EnsureSpriteCapacity(1024);
  glBindVertexArray(0);
  Log::Info(fmt::format("GL: {} ({})", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                        reinterpret_cast<const char*>(glGetString(GL_VERSION))));
  return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

GlRenderBackend::~GlRenderBackend() {
  Impl& m = *impl_;
  m.window->MakeCurrent();
  m.meshes.ForEach([](uint32_t, Impl::Mesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ebo);
  });
  m.targets.ForEach([](uint32_t, Impl::Target& t) { Impl::FreeTarget(t.gl); });
  m.textures.ForEach([](uint32_t, Impl::Texture& t) { glDeleteTextures(1, &t.name); });
  if (m.backBuffer.fbo) {
    Impl::FreeTarget(m.backBuffer);
    glDeleteTextures(1, &m.backBuffer.color);
  }
  glDeleteTextures(1, &m.white);
  glDeleteVertexArrays(1, &m.spriteVao);
  glDeleteBuffers(1, &m.spriteVbo);
  glDeleteBuffers(1, &m.spriteEbo);
  glDeleteBuffers(1, &m.instanceVbo);
  glDeleteProgram(m.lit.program);
  glDeleteProgram(m.sprite.program);
}

const char* GlRenderBackend::RendererName() const {
  return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

// ---------------------------------------------------------------------------------------
// Resources

MeshHandle GlRenderBackend::CreateMesh(const MeshData& data) {
  if (std::string problem = data.Validate(); !problem.empty()) {
    Log::Error(fmt::format("CreateMesh: {}", problem));
    return {};
  }
  std::vector<MeshVertex> vertices(data.positions.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    vertices[i].position = data.positions[i];
    vertices[i].normal = data.normals.empty() ? glm::vec3(0, 1, 0) : data.normals[i];
    vertices[i].uv = data.uvs.empty() ? glm::vec2(0) : data.uvs[i];
  }
  if (data.normals.empty()) {
    MeshData copy = data;
    copy.RecalculateNormals();
    for (size_t i = 0; i < vertices.size(); ++i) vertices[i].normal = copy.normals[i];
  }
  Impl::Mesh mesh;
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glGenBuffers(1, &mesh.ebo);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.data(), GL_STATIC_DRAW);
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
  glBindBuffer(GL_ARRAY_BUFFER, impl_->instanceVbo);
  Impl::EnableInstanceAttributes();
  Impl::PointInstances(0);
  glBindVertexArray(0);
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());
  data.BoundingSphere(mesh.centre, mesh.radius);
  return {impl_->meshes.Insert(mesh)};
}

void GlRenderBackend::DestroyMesh(MeshHandle handle) {
  Impl::Mesh mesh;
  if (!impl_->meshes.Remove(handle.id, &mesh)) return;
  glDeleteVertexArrays(1, &mesh.vao);
  glDeleteBuffers(1, &mesh.vbo);
  glDeleteBuffers(1, &mesh.ebo);
}

bool GlRenderBackend::IsValid(MeshHandle mesh) const { return impl_->meshes.Get(mesh.id) != nullptr; }

TextureHandle GlRenderBackend::CreateTexture(int width, int height, std::span<const uint8_t> rgba,
                                             const TextureOptions& options) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error(fmt::format("CreateTexture: {} bytes do not make a {}x{} RGBA image", rgba.size(), width, height));
    return {};
  }
  if (!impl_->SizeFits(width, height, "CreateTexture")) return {};
  GLuint name = Impl::MakeTexture(width, height, rgba.data(), options);
  return {impl_->textures.Insert({name, width, height, false})};
}

// The glyph atlas writes its glyphs with this, a block at a time.
void GlRenderBackend::UpdateTexture(TextureHandle handle, int x, int y, int w, int h, std::span<const uint8_t> rgba) {
  Impl::Texture* t = impl_->textures.Get(handle.id);
  if (!t) return;
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > t->width || y + h > t->height ||
      rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
    Log::Error(fmt::format("UpdateTexture: a {}x{} block at ({}, {}) with {} bytes does not fit a {}x{} texture", w, h,
                           x, y, rgba.size(), t->width, t->height));
    return;
  }
  glBindTexture(GL_TEXTURE_2D, t->name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

void GlRenderBackend::DestroyTexture(TextureHandle handle) {
  Impl::Texture* t = impl_->textures.Get(handle.id);
  if (!t) return;
  if (t->ownedByTarget) {
    Log::Error("DestroyTexture: that texture belongs to a render texture; destroy the render texture");
    return;
  }
  glDeleteTextures(1, &t->name);
  impl_->textures.Remove(handle.id);
}

bool GlRenderBackend::IsValid(TextureHandle texture) const {
  return impl_->textures.Get(texture.id) != nullptr;
}

RenderTextureHandle GlRenderBackend::CreateRenderTexture(int width, int height) {
  if (!impl_->SizeFits(width, height, "CreateRenderTexture")) return {};
  GLuint color = Impl::MakeTexture(width, height, nullptr, {true, false});
  Impl::Target target;
  if (!impl_->MakeTarget(target.gl, width, height, color)) {
    glDeleteTextures(1, &color);
    return {};
  }
  target.color = {impl_->textures.Insert({color, width, height, true})};
  return {impl_->targets.Insert(target)};
}

void GlRenderBackend::DestroyRenderTexture(RenderTextureHandle handle) {
  Impl::Target target;
  if (!impl_->targets.Remove(handle.id, &target)) return;
  Impl::FreeTarget(target.gl);
  Impl::Texture texture;
  if (impl_->textures.Remove(target.color.id, &texture)) glDeleteTextures(1, &texture.name);
}

bool GlRenderBackend::IsValid(RenderTextureHandle target) const {
  return impl_->targets.Get(target.id) != nullptr;
}

TextureHandle GlRenderBackend::RenderTextureColor(RenderTextureHandle handle) const {
  const Impl::Target* t = impl_->targets.Get(handle.id);
  return t ? t->color : TextureHandle{};
}

glm::ivec2 GlRenderBackend::TargetSize(RenderTarget target) const {
  if (target.IsWindow()) return impl_->windowSize;
  const Impl::Target* t = impl_->targets.Get(target.texture.id);
  return t ? glm::ivec2(t->gl.width, t->gl.height) : glm::ivec2(0, 0);
}

// ---------------------------------------------------------------------------------------
// Frames

const GlFrameStats& GlRenderBackend::FrameStats() const { return impl_->stats; }

void GlRenderBackend::BeginFrame(int windowWidth, int windowHeight) {
  Impl& m = *impl_;
  m.window->MakeCurrent();
  m.stats = {};
  windowWidth = std::clamp(windowWidth, 1, std::max(m.maxTextureSize, 1));
  windowHeight = std::clamp(windowHeight, 1, std::max(m.maxTextureSize, 1));
  if (m.backBuffer.fbo && m.backBuffer.width == windowWidth && m.backBuffer.height == windowHeight) return;
  if (m.backBuffer.fbo) {
    Impl::FreeTarget(m.backBuffer);
    glDeleteTextures(1, &m.backBuffer.color);
  }
  GLuint color = Impl::MakeTexture(windowWidth, windowHeight, nullptr, {false, false});
  if (!m.MakeTarget(m.backBuffer, windowWidth, windowHeight, color)) {
    glDeleteTextures(1, &color);
    m.backBuffer = {};
    m.windowSize = {0, 0};
    return;
  }
  m.windowSize = {windowWidth, windowHeight};
}

void GlRenderBackend::DrawScene(const SceneView& view, std::span<const DrawItem> items,
                                std::span<const Billboard> billboards) {
  Impl& m = *impl_;
  const GlTarget* target = m.Resolve(view.target);
  if (!target) return;
  glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);

  PixelRect vp = view.viewport;
  if (vp.width <= 0 || vp.height <= 0) vp = {0, 0, static_cast<float>(target->width), static_cast<float>(target->height)};
  auto vx = static_cast<GLint>(std::lround(vp.x)), vy = static_cast<GLint>(std::lround(vp.y));
  auto vw = static_cast<GLsizei>(std::lround(vp.width)), vh = static_cast<GLsizei>(std::lround(vp.height));
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  GLbitfield clear = 0;
  if (view.clearColor) {
    const Color& c = *view.clearColor;
    glClearColor(c.r, c.g, c.b, c.a);
    clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
  }
  if (view.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
  if (clear) glClear(clear);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  const glm::mat4 projection = kFlipY * view.projection;

  // Meshes.
  glUseProgram(m.lit.program);
  glUniformMatrix4fv(m.lit.view, 1, GL_FALSE, glm::value_ptr(view.view));
  glUniformMatrix4fv(m.lit.projection, 1, GL_FALSE, glm::value_ptr(projection));
  glUniform1i(m.lit.texture, 0);
  glm::vec3 direction = view.light.direction;
  float len = glm::length(direction);
  direction = len > 0 ? direction / len : glm::vec3(0, -1, 0);
  glm::vec3 lightColor = glm::vec3(view.light.color) * std::max(view.light.intensity, 0.0f);
  glUniform3f(m.lit.lightDirection, direction.x, direction.y, direction.z);
  glUniform3f(m.lit.lightColor, lightColor.r, lightColor.g, lightColor.b);
  glUniform3f(m.lit.ambient, view.ambient.r, view.ambient.g, view.ambient.b);
  m.lit.fog.Set(&view.fog);
  glActiveTexture(GL_TEXTURE0);

  m.BuildRuns(items, view.view, view.projection);
  if (!m.instances.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, m.instanceVbo);
    auto bytes = static_cast<GLsizeiptr>(m.instances.size() * sizeof(MeshInstance));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m.instances.data());
  }
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  Impl::SetBlending(false);
  bool blending = false, culling = true, texturing = false;
  glUniform1i(m.lit.textured, 0);
  GLenum frontFace = 0;
  for (const Impl::Run& run : m.runs) {
    if (run.blended != blending) {
      Impl::SetBlending(run.blended);
      glDepthMask(run.blended ? GL_FALSE : GL_TRUE);
      blending = run.blended;
    }
    if (run.cullBack != culling) {
      if (run.cullBack) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
      culling = run.cullBack;
    }
    // Every target is drawn flipped, so outward faces wind clockwise on screen unless a
    // mirroring transform has turned them over once more.
    GLenum wanted = run.mirrored ? GL_CCW : GL_CW;
    if (wanted != frontFace) {
      glFrontFace(wanted);
      frontFace = wanted;
    }
    glBindTexture(GL_TEXTURE_2D, run.texture);
    // Flat colour skips the texture fetch, which is much of a software rasteriser's work.
    bool textured = run.texture != m.white;
    if (textured != texturing) {
      glUniform1i(m.lit.textured, textured ? 1 : 0);
      texturing = textured;
    }
    glBindVertexArray(run.mesh->vao);
    Impl::PointInstances(run.first);
    glDrawElementsInstanced(GL_TRIANGLES, run.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(run.count));
    ++m.stats.drawCalls;
  }

  // Billboards.
  if (!billboards.empty()) {
    m.spriteVertices.clear();
    m.spriteRuns.clear();
    m.EnsureSpriteCapacity(billboards.size());
    glm::vec3 right(view.view[0][0], view.view[1][0], view.view[2][0]);
    glm::vec3 up(view.view[0][1], view.view[1][1], view.view[2][1]);
    for (const Billboard& b : billboards) {
      float c = std::cos(b.rotation), s = std::sin(b.rotation);
      glm::vec3 r = (right * c - up * s) * (b.size * 0.5f);
      glm::vec3 u = (right * s + up * c) * (b.size * 0.5f);
      const glm::vec3 corners[4] = {b.position - r + u, b.position - r - u, b.position + r - u, b.position + r + u};
      m.AppendQuad(corners, b.uv, b.color, b.texture, std::nullopt);
    }
    glUseProgram(m.sprite.program);
    glm::mat4 viewProjection = projection * view.view;
    glUniformMatrix4fv(m.sprite.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(m.sprite.view, 1, GL_FALSE, glm::value_ptr(view.view));
    glUniform1i(m.sprite.texture, 0);
    m.sprite.fog.Set(&view.fog);
    Impl::SetBlending(true);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Billboards keep to the viewport: their runs carry no clip of their own.
    for (auto& run : m.spriteRuns) {
      run.clipped = true;
      run.clip = {static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vw), static_cast<float>(vh)};
    }
    m.DrawSpriteRuns(*target);
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void GlRenderBackend::DrawUi(RenderTarget targetRef, std::span<const UiQuad> quads) {
  Impl& m = *impl_;
  const GlTarget* target = m.Resolve(targetRef);
  if (!target || quads.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
  glViewport(0, 0, target->width, target->height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  Impl::SetBlending(true);

  m.spriteVertices.clear();
  m.spriteRuns.clear();
  m.EnsureSpriteCapacity(quads.size());
  for (const UiQuad& q : quads) {
    const PixelRect& r = q.rect;
    glm::vec3 corners[4] = {{r.x, r.y, 0}, {r.x, r.Bottom(), 0}, {r.Right(), r.Bottom(), 0}, {r.Right(), r.y, 0}};
    if (q.rotation != 0) {
      // Clockwise on screen: y grows downwards, so the usual rotation turns that way.
      glm::vec2 pivot(r.x + q.pivot.x * r.width, r.y + q.pivot.y * r.height);
      float c = std::cos(q.rotation), s = std::sin(q.rotation);
      for (glm::vec3& p : corners) {
        glm::vec2 d(p.x - pivot.x, p.y - pivot.y);
        p = {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c, 0};
      }
    }
    m.AppendQuad(corners, q.uv, q.color, q.texture, q.clip);
  }
  glUseProgram(m.sprite.program);
  glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(target->width), 0.0f, static_cast<float>(target->height), -1.0f, 1.0f);
  glUniformMatrix4fv(m.sprite.viewProjection, 1, GL_FALSE, glm::value_ptr(ortho));
  glUniformMatrix4fv(m.sprite.view, 1, GL_FALSE, glm::value_ptr(glm::mat4(1)));
  glUniform1i(m.sprite.texture, 0);
  m.sprite.fog.Set(nullptr);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_SCISSOR_TEST);
  m.DrawSpriteRuns(*target);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void GlRenderBackend::EndFrame() {
  Impl& m = *impl_;
  if (!m.window->IsHidden() && m.backBuffer.fbo) {
    glm::ivec2 drawable = m.window->DrawableSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.backBuffer.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawable.x, drawable.y);
    bool scaled = drawable.x != m.backBuffer.width || drawable.y != m.backBuffer.height;
    // The back buffer is stored top row first; the window wants bottom row first.
    glBlitFramebuffer(0, 0, m.backBuffer.width, m.backBuffer.height, 0, drawable.y, drawable.x, 0,
                      GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m.window->Swap();
  } else {
    glFlush();
  }
  if (GLenum error = glGetError(); error != GL_NO_ERROR && !m.reportedGlError) {
    m.reportedGlError = true;
    Log::Error(fmt::format("GL: error 0x{:X} during a frame", error));
  }
}

Image GlRenderBackend::ReadPixels(RenderTarget targetRef) {
  Impl& m = *impl_;
  const GlTarget* target = m.Resolve(targetRef);
  if (!target) return {};
  Image image;
  image.width = target->width;
  image.height = target->height;
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return image;
}

void GlRenderBackend::Finish() { glFinish(); }

}  // namespace engine
