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
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // offset xy, scale zw
out vec3 vNormal;
out vec2 vUv;
out float vDepth;
void main() {
  vec4 eye = uView * (uModel * vec4(aPosition, 1.0));
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.zw + uUvTransform.xy;
  vDepth = abs(eye.z);
  gl_Position = uProjection * eye;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in float vDepth;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  vec4 base = uColor * texture(uTexture, vUv);
  if (base.a < 0.004) discard;
  vec3 rgb = base.rgb;
  if (uLit > 0.5) {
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
uniform mat4 uViewProjection;
uniform mat4 uView;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
  vUv = aUv;
  vColor = aColor;
  vDepth = abs((uView * vec4(aPosition, 1.0)).z);
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTexture, vUv);
  if (c.a < 0.004) discard;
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
  GLint model = -1, view = -1, projection = -1, normalMatrix = -1, uvTransform = -1;
  GLint texture = -1, color = -1, lit = -1, lightDirection = -1, lightColor = -1, ambient = -1;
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
struct SpriteVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::u8vec4 color;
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
  std::vector<size_t> blended;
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

  void DrawMesh(const DrawItem& item, const Mesh& mesh, GLuint texture, const glm::mat4& view,
                GLenum& frontFace, int& culling) {
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    // Mirroring transforms (a negative scale, a left-handed camera) turn the winding
    // over; front faces follow the determinant so culling stays right either way. The
    // base winding is clockwise because every target is drawn flipped.
    GLenum wanted = glm::determinant(glm::mat3(view * item.model)) < 0 ? GL_CCW : GL_CW;
    if (wanted != frontFace) {
      glFrontFace(wanted);
      frontFace = wanted;
    }
    int cull = item.cullBack ? 1 : 0;
    if (cull != culling) {
      if (cull) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
      culling = cull;
    }
    glUniformMatrix4fv(lit.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(lit.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(lit.color, item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform4f(lit.uvTransform, item.uvOffset.x, item.uvOffset.y, item.uvScale.x, item.uvScale.y);
    glUniform1f(lit.lit, item.lit ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
  }

  static bool IsBlended(const DrawItem& item) { return item.transparent || item.color.a < 0.999f; }

  static void AppendQuad(std::vector<SpriteVertex>& out, const glm::vec3 corners[4], glm::vec4 uv,
                         glm::u8vec4 color) {
    // Corners run top-left, bottom-left, bottom-right, top-right.
    out.push_back({corners[0], {uv.x, uv.y}, color});
    out.push_back({corners[1], {uv.x, uv.w}, color});
    out.push_back({corners[2], {uv.z, uv.w}, color});
    out.push_back({corners[3], {uv.z, uv.y}, color});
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
  lit.model = glGetUniformLocation(p, "uModel");
  lit.view = glGetUniformLocation(p, "uView");
  lit.projection = glGetUniformLocation(p, "uProjection");
  lit.normalMatrix = glGetUniformLocation(p, "uNormalMatrix");
  lit.uvTransform = glGetUniformLocation(p, "uUvTransform");
  lit.texture = glGetUniformLocation(p, "uTexture");
  lit.color = glGetUniformLocation(p, "uColor");
  lit.lit = glGetUniformLocation(p, "uLit");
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
  glBindVertexArray(0);
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());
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

void GlRenderBackend::BeginFrame(int windowWidth, int windowHeight) {
  Impl& m = *impl_;
  m.window->MakeCurrent();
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

  GLenum frontFace = GL_CW;
  glFrontFace(frontFace);
  int culling = 1;
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  Impl::SetBlending(false);
  m.blended.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (Impl::IsBlended(item)) {
      m.blended.push_back(i);
      continue;
    }
    const Impl::Mesh* mesh = m.meshes.Get(item.mesh.id);
    if (!mesh) {
      m.Skip('m', item.mesh.id, "mesh");
      continue;
    }
    const GLuint* texture = m.TextureName(item.texture);
    if (!texture) continue;
    m.DrawMesh(item, *mesh, *texture, view.view, frontFace, culling);
  }

  if (!m.blended.empty()) {
    // Back to front by the eye depth of each item's origin.
    std::sort(m.blended.begin(), m.blended.end(), [&](size_t a, size_t b) {
      float za = (view.view * items[a].model[3]).z, zb = (view.view * items[b].model[3]).z;
      return za < zb;
    });
    Impl::SetBlending(true);
    glDepthMask(GL_FALSE);
    for (size_t i : m.blended) {
      const DrawItem& item = items[i];
      const Impl::Mesh* mesh = m.meshes.Get(item.mesh.id);
      if (!mesh) {
        m.Skip('m', item.mesh.id, "mesh");
        continue;
      }
      const GLuint* texture = m.TextureName(item.texture);
      if (!texture) continue;
      m.DrawMesh(item, *mesh, *texture, view.view, frontFace, culling);
    }
  }

  // Billboards.
  if (!billboards.empty()) {
    m.spriteVertices.clear();
    m.EnsureSpriteCapacity(billboards.size());
    glm::vec3 right(view.view[0][0], view.view[1][0], view.view[2][0]);
    glm::vec3 up(view.view[0][1], view.view[1][1], view.view[2][1]);
    for (const Billboard& b : billboards) {
      float c = std::cos(b.rotation), s = std::sin(b.rotation);
      glm::vec3 r = (right * c - up * s) * (b.size * 0.5f);
      glm::vec3 u = (right * s + up * c) * (b.size * 0.5f);
      const glm::vec3 corners[4] = {b.position - r + u, b.position - r - u, b.position + r - u, b.position + r + u};
      Impl::AppendQuad(m.spriteVertices, corners, b.uv, ToBytes(b.color));
    }
    m.UploadSprites();
    glUseProgram(m.sprite.program);
    glm::mat4 viewProjection = projection * view.view;
    glUniformMatrix4fv(m.sprite.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(m.sprite.view, 1, GL_FALSE, glm::value_ptr(view.view));
    glUniform1i(m.sprite.texture, 0);
    m.sprite.fog.Set(&view.fog);
    Impl::SetBlending(true);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    size_t runStart = 0;
    for (size_t i = 1; i <= billboards.size(); ++i) {
      if (i < billboards.size() && billboards[i].texture == billboards[runStart].texture) continue;
      if (const GLuint* texture = m.TextureName(billboards[runStart].texture)) {
        glBindTexture(GL_TEXTURE_2D, *texture);
        m.DrawSpriteRange(runStart, i - runStart);
      }
      runStart = i;
    }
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
    Impl::AppendQuad(m.spriteVertices, corners, q.uv, ToBytes(q.color));
  }
  m.UploadSprites();
  glUseProgram(m.sprite.program);
  glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(target->width), 0.0f, static_cast<float>(target->height), -1.0f, 1.0f);
  glUniformMatrix4fv(m.sprite.viewProjection, 1, GL_FALSE, glm::value_ptr(ortho));
  glUniformMatrix4fv(m.sprite.view, 1, GL_FALSE, glm::value_ptr(glm::mat4(1)));
  glUniform1i(m.sprite.texture, 0);
  m.sprite.fog.Set(nullptr);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_SCISSOR_TEST);

  auto sameBatch = [](const UiQuad& a, const UiQuad& b) {
    if (a.texture != b.texture || a.clip.has_value() != b.clip.has_value()) return false;
    return !a.clip || *a.clip == *b.clip;
  };
  size_t runStart = 0;
  for (size_t i = 1; i <= quads.size(); ++i) {
    if (i < quads.size() && sameBatch(quads[i], quads[runStart])) continue;
    const UiQuad& first = quads[runStart];
    if (const GLuint* texture = m.TextureName(first.texture)) {
      if (first.clip) {
        // Round outwards to whole pixels; GL keeps a pixel when its centre is inside.
        const PixelRect& c = *first.clip;
        auto x0 = static_cast<GLint>(std::lround(c.x)), y0 = static_cast<GLint>(std::lround(c.y));
        auto x1 = static_cast<GLint>(std::lround(c.Right())), y1 = static_cast<GLint>(std::lround(c.Bottom()));
        glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
      } else {
        glScissor(0, 0, target->width, target->height);
      }
      glBindTexture(GL_TEXTURE_2D, *texture);
      m.DrawSpriteRange(runStart, i - runStart);
    }
    runStart = i;
  }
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
