#include "engine/render/gl/GlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/platform/Log.h"
#include "engine/render/HandlePool.h"
#include "engine/render/Image.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlMeshBatch.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlSpriteBatch.h"
#include "engine/render/gl/GlTarget.h"
#include "engine/render/gl/Window.h"

namespace engine {
namespace {

using gl::GlMesh;
using gl::GlMeshBatch;
using gl::GlSpriteBatch;
using gl::GlTarget;
using gl::LitProgram;
using gl::SpriteProgram;

// Every target is drawn upside down (clip-space y negated) so that its first row in
// memory is the top of the picture, as for textures uploaded top row first and as
// ReadPixels reports. Viewport and scissor rects then take top-left coordinates as is.
const glm::mat4 kFlipY = glm::scale(glm::mat4(1), glm::vec3(1, -1, 1));

}  // namespace

struct GlRenderBackend::Impl {
  struct Texture {
    GLuint name = 0;
    int width = 0, height = 0;
    bool ownedByTarget = false;
    bool repeat = false;
    TextureFormat format = TextureFormat::Rgba8;
    // Which texels are opaque white, a bit each, rows of whole words; empty when none
    // are or the texture has changed since it was made (see SamplesOnlyWhite).
    std::vector<uint64_t> white;
  };
  struct Target {
    GlTarget gl;
    TextureHandle color;
  };

  Window* window = nullptr;
  GlFrameStats stats;
  HandlePool<GlMesh> meshes;
  HandlePool<Texture> textures;
  HandlePool<Target> targets;
  GlTarget backBuffer;
  // A shown window is drawn straight into its own framebuffer when its size is the
  // frame's (no copy, no flipped blit); otherwise, and for a frame to be read back,
  // into backBuffer, copied at EndFrame.
  GlTarget screen{0, 0, 0, 0, 0, false};
  bool direct = false;
  bool keepNextFrame = false;
  glm::ivec2 windowSize{0, 0};
  gl::GlShaders shaders;
  GLuint white = 0;
  GLint maxTextureSize = 0;
  GlMeshBatch meshBatch;
  GlSpriteBatch spriteBatch;
  std::vector<uint64_t> reported;
  bool reportedGlError = false;
  // DrawUi's scratch, kept from call to call.
  std::vector<GLuint> uiTextures;
  std::vector<std::pair<size_t, glm::vec4>> uiOccluders;  // quad index, box
  std::vector<glm::vec4> uiPieces;
  // Boxes (min x, min y, max x, max y, rows from the top) of holesTarget that announced
  // opaque UI will cover at the end of the frame (WillDrawUi), and one pass's share of
  // them in normalised device coordinates.
  std::vector<glm::vec4> sceneHoles;
  std::vector<glm::vec4> passHoles;
  const GlTarget* holesTarget = nullptr;
  std::span<const UiQuad> announced;  // WillDrawUi's quads, until the DrawUi that draws them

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

  // Coverage textures are one red byte a texel, swizzled to white with that alpha: a
  // quarter of the memory, sampled as the RGBA form. WebGL 2 has no swizzle, so there
  // they are widened to RGBA on upload.
  static constexpr bool kCoverageAsRed = !gl::kEs;

  static std::vector<uint8_t> Widened(std::span<const uint8_t> coverage) {
    std::vector<uint8_t> rgba(coverage.size() * 4);
    for (size_t i = 0; i < coverage.size(); ++i) {
      rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
      rgba[i * 4 + 3] = coverage[i];
    }
    return rgba;
  }

  static GLuint MakeTexture(int w, int h, const void* pixels, const TextureOptions& o) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (o.format == TextureFormat::Coverage8 && kCoverageAsRed) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else if (o.format == TextureFormat::Coverage8 && pixels) {
      const size_t texels = static_cast<size_t>(w) * static_cast<size_t>(h);
      const std::vector<uint8_t> rgba = Widened({static_cast<const uint8_t*>(pixels), texels});
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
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
    if (target.IsWindow()) return direct ? &screen : backBuffer.fbo ? &backBuffer : nullptr;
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

  // The texture a sprite quad draws with: 0 for none (plain), nullptr for a missing one.
  const GLuint* SpriteTexture(TextureHandle handle) {
    static const GLuint kPlain = 0;
    return handle ? TextureName(handle) : &kPlain;
  }

  static std::vector<uint64_t> WhiteTexels(int w, int h, std::span<const uint8_t> pixels, TextureFormat format) {
    const size_t texel = TexelBytes(format);
    const size_t words = (static_cast<size_t>(w) + 63) / 64;
    std::vector<uint64_t> bits(words * static_cast<size_t>(h));
    bool any = false;
    for (size_t y = 0; y < static_cast<size_t>(h); ++y)
      for (size_t x = 0; x < static_cast<size_t>(w); ++x) {
        const uint8_t* t = &pixels[(y * static_cast<size_t>(w) + x) * texel];
        if (texel == 1 ? t[0] == 255 : (t[0] & t[1] & t[2] & t[3]) == 255) {
          bits[y * words + x / 64] |= uint64_t{1} << (x % 64);
          any = true;
        }
      }
    if (!any) bits.clear();
    return bits;
  }

  // Whether a quad showing `uv` of the texture samples only opaque white texels, so it
  // draws exactly as a plain quad of its colour. UI panels are nine-slices of white
  // sprites tinted: their large middles then skip the texture fetch, which on a software
  // rasteriser costs more than the rest of a blended pixel. Every texel a filter may
  // touch counts: the two nearest either way (linear), or outside the rect (clamped edge).
  static bool SamplesOnlyWhite(const Texture& t, glm::vec4 uv) {
    if (t.white.empty()) return false;
    auto span = [](float a, float b, int size, int& lo, int& hi) {
      const float s = static_cast<float>(size);
      // Pixel centres lie inside the rect: the filter's taps stay within these.
      lo = static_cast<int>(std::floor(std::min(a, b) * s - 0.5f));
      hi = static_cast<int>(std::ceil(std::max(a, b) * s - 0.5f));
      return std::isfinite(a) && std::isfinite(b);
    };
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!span(uv.x, uv.z, t.width, x0, x1) || !span(uv.y, uv.w, t.height, y0, y1)) return false;
    if (t.repeat && (x0 < 0 || y0 < 0 || x1 >= t.width || y1 >= t.height)) return false;
    x0 = std::clamp(x0, 0, t.width - 1), x1 = std::clamp(x1, 0, t.width - 1);
    y0 = std::clamp(y0, 0, t.height - 1), y1 = std::clamp(y1, 0, t.height - 1);
    const size_t words = (static_cast<size_t>(t.width) + 63) / 64;
    for (int y = y0; y <= y1; ++y) {
      const uint64_t* row = &t.white[static_cast<size_t>(y) * words];
      for (int x = x0; x <= x1;) {
        const int bit = x % 64, last = std::min(x1, x - bit + 63);
        const int n = last - x + 1;
        const uint64_t want = (n == 64 ? ~uint64_t{0} : ((uint64_t{1} << n) - 1)) << bit;
        if ((row[x / 64] & want) != want) return false;
        x = last + 1;
      }
    }
    return true;
  }

  // An opaque plain quad upright and unclipped hides whatever earlier quads drew under
  // it, whatever the blend; only large ones are worth cutting the others around.
  static constexpr float kOccluderPixels = GlSpriteBatch::kLargePlainPixels;
  static constexpr GLuint kMissingTexture = ~GLuint{0};  // no GL name is this

  static bool HidesWhatIsUnder(const UiQuad& q, GLuint texture) {
    return texture == 0 && q.rotation == 0 && !q.clip && q.rect.width > 0 && q.rect.height > 0 &&
           q.rect.width * q.rect.height >= kOccluderPixels && ToBytes(q.color).a == 255;
  }

  // `box` (min x, min y, max x, max y) less the parts the occluders after quad `index`
  // hide, as boxes into uiPieces. Pieces meet the occluders' edges exactly, so each
  // pixel centre is still drawn once (by a piece) or hidden (by an occluder).
  void VisiblePieces(size_t index, glm::vec4 box) {
    constexpr size_t kMaxPieces = 16;  // past that, the rest is drawn whole
    uiPieces.assign(1, box);
    for (const auto& [at, o] : uiOccluders) {
      if (at <= index) continue;
      for (size_t p = 0; p < uiPieces.size() && uiPieces.size() < kMaxPieces;) {
        const glm::vec4 b = uiPieces[p];
        if (!(b.x < o.z && o.x < b.z && b.y < o.w && o.y < b.w)) {
          ++p;
          continue;
        }
        uiPieces.erase(uiPieces.begin() + static_cast<std::ptrdiff_t>(p));
        const float top = std::max(b.y, o.y), bottom = std::min(b.w, o.w);
        if (o.y > b.y) uiPieces.push_back({b.x, b.y, b.z, o.y});
        if (o.w < b.w) uiPieces.push_back({b.x, o.w, b.z, b.w});
        if (o.x > b.x) uiPieces.push_back({b.x, top, o.x, bottom});
        if (o.z < b.z) uiPieces.push_back({o.z, top, b.z, bottom});
      }
    }
  }

  // The texture each quad draws with (0: plain, kMissingTexture: not drawn) into
  // uiTextures, and the quads that hide what is under them into uiOccluders.
  void ClassifyUi(std::span<const UiQuad> quads) {
    uiTextures.clear();
    uiOccluders.clear();
    for (size_t i = 0; i < quads.size(); ++i) {
      const UiQuad& q = quads[i];
      const GLuint* texture = SpriteTexture(q.texture);
      GLuint name = texture ? *texture : kMissingTexture;
      if (texture && name && std::abs(q.rect.width * q.rect.height) >= GlSpriteBatch::kLargePlainPixels)
        if (const Texture* t = textures.Get(q.texture.id); t && SamplesOnlyWhite(*t, q.uv)) name = 0;
      uiTextures.push_back(name);
      if (HidesWhatIsUnder(q, name)) uiOccluders.push_back({i, {q.rect.x, q.rect.y, q.rect.Right(), q.rect.Bottom()}});
    }
  }

  // The sprite program's variants a batch's runs need, their uniforms set; the plain
  // runs fall back on the textured variant (it draws them too) if theirs will not link.
  bool SpritePrograms(int fog, const glm::mat4& viewProjection, const glm::mat4& view, const FogSettings* fogSettings,
                      GLuint& plain, GLuint& textured) {
    plain = textured = 0;
    const SpriteProgram* wanted[2] = {nullptr, nullptr};
    if (spriteBatch.HasTexturedRun()) wanted[0] = shaders.Sprite(fog);
    if (spriteBatch.HasPlainRun() && !(wanted[1] = shaders.Sprite(fog, true))) wanted[1] = shaders.Sprite(fog);
    for (const SpriteProgram* p : wanted) {
      if (!p) continue;
      glUseProgram(p->program);
      glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
      glUniformMatrix4fv(p->view, 1, GL_FALSE, glm::value_ptr(view));
      glUniform1i(p->texture, 0);
      p->fog.Set(fogSettings);
    }
    textured = wanted[0] ? wanted[0]->program : 0;
    plain = wanted[1] ? wanted[1]->program : 0;
    return (textured || !spriteBatch.HasTexturedRun()) && (plain || !spriteBatch.HasPlainRun());
  }
};

GlRenderBackend::GlRenderBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(Window& window, const std::filesystem::path& programCache) {
  window.MakeCurrent();
  int version = 0;
  if (!gl::ContextFits(version)) {
    Log::Error(fmt::format("GL: {} is needed, the context offers {}.{}", gl::kApiName, version / 10, version % 10));
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->window = &window;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &impl->maxTextureSize);
  GLint maxRenderbuffer = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
  impl->maxTextureSize = std::min(impl->maxTextureSize, maxRenderbuffer);

  impl->shaders.UseCache(programCache);
  // The plain variants every frame draws with are made now: a context whose compiler
  // refuses them gets no backend at all.
  if (!impl->shaders.Lit(0, false, false) || !impl->shaders.Sprite(0)) {
    impl->shaders.Destroy();
    return nullptr;
  }

  const uint8_t white[4] = {255, 255, 255, 255};
  impl->white = Impl::MakeTexture(1, 1, white, {false, true});

  impl->meshBatch.Create();
  impl->spriteBatch.Create();
  Log::Info(fmt::format("GL: {} ({})", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                        reinterpret_cast<const char*>(glGetString(GL_VERSION))));
  return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

GlRenderBackend::~GlRenderBackend() {
  Impl& m = *impl_;
  m.window->MakeCurrent();
  m.meshes.ForEach([](uint32_t, GlMesh& mesh) { GlMeshBatch::DestroyMesh(mesh); });
  m.targets.ForEach([](uint32_t, Impl::Target& t) { Impl::FreeTarget(t.gl); });
  m.textures.ForEach([](uint32_t, Impl::Texture& t) { glDeleteTextures(1, &t.name); });
  if (m.backBuffer.fbo) {
    Impl::FreeTarget(m.backBuffer);
    glDeleteTextures(1, &m.backBuffer.color);
  }
  glDeleteTextures(1, &m.white);
  m.spriteBatch.Destroy();
  m.meshBatch.Destroy();
  m.shaders.Destroy();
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
  GlMesh mesh = impl_->meshBatch.CreateMesh(data);
  return {impl_->meshes.Insert(mesh)};
}

void GlRenderBackend::DestroyMesh(MeshHandle handle) {
  GlMesh mesh;
  if (!impl_->meshes.Remove(handle.id, &mesh)) return;
  GlMeshBatch::DestroyMesh(mesh);
}

bool GlRenderBackend::IsValid(MeshHandle mesh) const { return impl_->meshes.Get(mesh.id) != nullptr; }

TextureHandle GlRenderBackend::CreateTexture(int width, int height, std::span<const uint8_t> pixels,
                                             const TextureOptions& options) {
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * TexelBytes(options.format)) {
    Log::Error(fmt::format("CreateTexture: {} bytes do not make a {}x{} image of {} bytes a texel", pixels.size(),
                           width, height, TexelBytes(options.format)));
    return {};
  }
  if (!impl_->SizeFits(width, height, "CreateTexture")) return {};
  GLuint name = Impl::MakeTexture(width, height, pixels.data(), options);
  return {impl_->textures.Insert({name, width, height, false, options.repeat, options.format,
                                  Impl::WhiteTexels(width, height, pixels, options.format)})};
}

// The glyph atlas writes its glyphs with this, a block at a time.
void GlRenderBackend::UpdateTexture(TextureHandle handle, int x, int y, int w, int h, std::span<const uint8_t> pixels) {
  Impl::Texture* t = impl_->textures.Get(handle.id);
  if (!t) return;
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > t->width || y + h > t->height ||
      pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * TexelBytes(t->format)) {
    Log::Error(fmt::format("UpdateTexture: a {}x{} block at ({}, {}) with {} bytes does not fit a {}x{} texture", w, h,
                           x, y, pixels.size(), t->width, t->height));
    return;
  }
  t->white.clear();
  glBindTexture(GL_TEXTURE_2D, t->name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (t->format == TextureFormat::Coverage8 && Impl::kCoverageAsRed) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  } else if (t->format == TextureFormat::Coverage8) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, Impl::Widened(pixels).data());
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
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
  target.color = {impl_->textures.Insert({color, width, height, true, false, TextureFormat::Rgba8, {}})};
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
  m.sceneHoles.clear();
  m.holesTarget = nullptr;
  m.announced = {};
  windowWidth = std::clamp(windowWidth, 1, std::max(m.maxTextureSize, 1));
  windowHeight = std::clamp(windowHeight, 1, std::max(m.maxTextureSize, 1));
  const bool keep = m.keepNextFrame;
  m.keepNextFrame = false;
  m.direct = false;
  if (!m.window->IsHidden() && !keep) {
    glm::ivec2 drawable = m.window->DrawableSize();
    if (drawable.x == windowWidth && drawable.y == windowHeight) {
      m.direct = true;
      m.screen.width = windowWidth;
      m.screen.height = windowHeight;
      m.windowSize = {windowWidth, windowHeight};
      return;
    }
  }
  if (m.backBuffer.fbo && m.backBuffer.width == windowWidth && m.backBuffer.height == windowHeight) {
    m.windowSize = {windowWidth, windowHeight};
    return;
  }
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
  target->Viewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  target->Scissor(vx, vy, vw, vh);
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
  const glm::mat4 projection = target->flipped ? kFlipY * view.projection : view.projection;

  // Meshes: the pass's settings go to each variant as it is first used.
  const int fog = gl::FogVariant(&view.fog);
  glm::vec3 direction = view.light.direction;
  float len = glm::length(direction);
  direction = len > 0 ? direction / len : glm::vec3(0, -1, 0);
  glm::vec3 lightColor = glm::vec3(view.light.color) * std::max(view.light.intensity, 0.0f);
  const LitProgram* current = nullptr;
  bool passSet[4] = {false, false, false, false};
  auto useLit = [&](bool textured, bool faceted) {
    const LitProgram* p = m.shaders.Lit(fog, textured, faceted);
    if (!p) return false;
    if (p == current) return true;
    glUseProgram(p->program);
    current = p;
    if (bool& set = passSet[(textured ? 2 : 0) + (faceted ? 1 : 0)]; !set) {
      set = true;
      glUniformMatrix4fv(p->view, 1, GL_FALSE, glm::value_ptr(view.view));
      glUniformMatrix4fv(p->projection, 1, GL_FALSE, glm::value_ptr(projection));
      glUniform1i(p->texture, 0);
      glUniform3f(p->lightDirection, direction.x, direction.y, direction.z);
      glUniform3f(p->lightColor, lightColor.r, lightColor.g, lightColor.b);
      glUniform3f(p->ambient, view.ambient.r, view.ambient.g, view.ambient.b);
      p->fog.Set(&view.fog);
    }
    return true;
  };
  glActiveTexture(GL_TEXTURE0);

  m.meshBatch.Begin(view.view, view.projection, static_cast<float>(vh));
  if (target == m.holesTarget && !m.sceneHoles.empty()) {
    // The holes in this pass's normalised device coordinates (y up, the picture's top at
    // +1), half a pixel in from their edges: a pixel on an edge may go either way.
    m.passHoles.clear();
    for (glm::vec4 h : m.sceneHoles) {
      h += glm::vec4(0.5f, 0.5f, -0.5f, -0.5f);
      m.passHoles.push_back({2 * (h.x - static_cast<float>(vx)) / static_cast<float>(vw) - 1,
                             1 - 2 * (h.w - static_cast<float>(vy)) / static_cast<float>(vh),
                             2 * (h.z - static_cast<float>(vx)) / static_cast<float>(vw) - 1,
                             1 - 2 * (h.y - static_cast<float>(vy)) / static_cast<float>(vh)});
    }
    m.meshBatch.HideUnder(m.passHoles);
  }
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    const GlMesh* mesh = m.meshes.Get(item.mesh.id);
    if (!mesh) {
      m.Skip('m', item.mesh.id, "mesh");
      continue;
    }
    const GLuint* texture = m.TextureName(item.texture);
    if (!texture) continue;
    bool coarser = false;
    if (item.coarser[0]) {
      // A coarser stand-in that is missing leaves the item at the detail it has.
      if (int detail = m.meshBatch.DetailFor(item, *mesh); detail > 0)
        if (const GlMesh* standIn = m.meshes.Get(item.coarser[detail - 1].id)) {
          mesh = standIn;
          coarser = true;
        }
    }
    bool underUi = false;
    if (m.meshBatch.Add(i, item, *mesh, *texture, &underUi)) {
      ++m.stats.meshesDrawn;
      if (coarser) ++m.stats.meshesCoarser;
    } else {
      ++m.stats.meshesCulled;
      if (underUi) ++m.stats.meshesUnderUi;
    }
  }
  m.meshBatch.Finish(items);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  Impl::SetBlending(false);
  bool blending = false, culling = true;
  GLenum frontFace = 0;
  for (const GlMeshBatch::Run& run : m.meshBatch.Runs()) {
    if (run.blended != blending) {
      Impl::SetBlending(run.blended);
      glDepthMask(run.blended ? GL_FALSE : GL_TRUE);
      blending = run.blended;
    }
    if (run.cullBack != culling) {
      if (run.cullBack) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
      culling = run.cullBack;
    }
    // A flipped target turns outward faces clockwise on screen, and so does a mirroring
    // transform; both together turn them back.
    GLenum wanted = run.mirrored == target->flipped ? GL_CCW : GL_CW;
    if (wanted != frontFace) {
      glFrontFace(wanted);
      frontFace = wanted;
    }
    // Flat colour skips the texture fetch, which is much of a software rasteriser's work.
    if (!useLit(run.texture != m.white, run.mesh->faceted)) continue;
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glBindVertexArray(run.mesh->vao);
    GlMeshBatch::PointInstances(run.first);
    glDrawElementsInstanced(GL_TRIANGLES, run.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(run.count));
    ++m.stats.drawCalls;
  }

  // Billboards.
  // Two passes: alpha-blended ones, then additive ones, which add light over them.
  for (const bool additive : {false, true}) {
    if (billboards.empty()) break;
    m.spriteBatch.Begin(billboards.size(), false);
    glm::vec3 right(view.view[0][0], view.view[1][0], view.view[2][0]);
    glm::vec3 up(view.view[0][1], view.view[1][1], view.view[2][1]);
    for (const Billboard& b : billboards) {
      if (b.additive != additive) continue;
      float c = std::cos(b.rotation), s = std::sin(b.rotation);
      glm::vec3 r = (right * c - up * s) * (b.size * 0.5f);
      glm::vec3 u = (right * s + up * c) * (b.size * 0.5f);
      const glm::vec3 corners[4] = {b.position - r + u, b.position - r - u, b.position + r - u, b.position + r + u};
      if (const GLuint* texture = m.SpriteTexture(b.texture))
        m.spriteBatch.Append(corners, b.uv, b.color, *texture, std::nullopt);
    }
    if (m.spriteBatch.Empty()) continue;
    GLuint plain = 0, textured = 0;
    if (!m.SpritePrograms(fog, projection * view.view, view.view, &view.fog, plain, textured)) break;
    Impl::SetBlending(true);
    if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Billboards keep to the viewport: their runs carry no clip of their own.
    for (auto& run : m.spriteBatch.Runs()) {
      run.clipped = true;
      run.clip = {static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vw), static_cast<float>(vh)};
    }
    m.stats.drawCalls += m.spriteBatch.Draw(*target, plain, textured);
    if (additive) Impl::SetBlending(true);
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  // A software rasteriser starts on what it was given only at a flush: the window's
  // scene is then drawn by its threads while this one builds and sends the interface.
  if (view.target.IsWindow()) glFlush();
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

  // The texture each quad draws with, and the quads that hide what is under them: known
  // already when these are the quads the frame announced (nothing since has made,
  // changed or dropped a texture).
  if (m.announced.data() != quads.data() || m.announced.size() != quads.size()) m.ClassifyUi(quads);
  m.announced = {};

  m.spriteBatch.Begin(quads.size(), true);
  for (size_t i = 0; i < quads.size(); ++i) {
    const UiQuad& q = quads[i];
    const GLuint name = m.uiTextures[i];
    if (name == Impl::kMissingTexture) continue;
    const PixelRect& r = q.rect;
    const float pixels = std::abs(r.width * r.height);
    // A large plain quad is drawn around what later opaque ones cover: a dimmed
    // backdrop under a window is blended only where the window leaves it showing.
    if (name == 0 && q.rotation == 0 && r.width > 0 && r.height > 0 && pixels >= GlSpriteBatch::kLargePlainPixels &&
        !m.uiOccluders.empty() && m.uiOccluders.back().first > i) {
      m.VisiblePieces(i, {r.x, r.y, r.Right(), r.Bottom()});
      float shown = 0;
      for (const glm::vec4& b : m.uiPieces) {
        const glm::vec3 corners[4] = {{b.x, b.y, 0}, {b.x, b.w, 0}, {b.z, b.w, 0}, {b.z, b.y, 0}};
        // Each piece is filed as the whole quad: a thin strip left around a card would
        // otherwise ride along in a textured run and pin the quads after it in place.
        m.spriteBatch.Append(corners, q.uv, q.color, 0, q.clip, pixels);
        shown += (b.z - b.x) * (b.w - b.y);
      }
      m.stats.uiPixelsHidden += pixels - shown;
      continue;
    }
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
    m.spriteBatch.Append(corners, q.uv, q.color, name, q.clip, pixels);
  }
  if (m.spriteBatch.Empty()) {
    glDepthMask(GL_TRUE);
    return;
  }
  const auto w = static_cast<float>(target->width), h = static_cast<float>(target->height);
  glm::mat4 ortho = target->flipped ? glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f) : glm::ortho(0.0f, w, h, 0.0f, -1.0f, 1.0f);
  GLuint plain = 0, textured = 0;
  // Sprite(0) is made at Create and stands in for the plain variant: never without a program.
  m.SpritePrograms(0, ortho, glm::mat4(1), nullptr, plain, textured);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_SCISSOR_TEST);
  m.stats.drawCalls += m.spriteBatch.Draw(*target, plain, textured);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void GlRenderBackend::WillDrawUi(RenderTarget targetRef, std::span<const UiQuad> quads) {
  Impl& m = *impl_;
  m.sceneHoles.clear();
  m.announced = {};
  m.holesTarget = m.Resolve(targetRef);
  if (!m.holesTarget) return;
  m.ClassifyUi(quads);
  m.announced = quads;
  // A few large ones do the work; one inside another adds nothing.
  constexpr size_t kMaxHoles = 8;
  auto inside = [](const glm::vec4& a, const glm::vec4& b) { return a.x >= b.x && a.y >= b.y && a.z <= b.z && a.w <= b.w; };
  for (const auto& occluder : m.uiOccluders) {
    const glm::vec4 box = occluder.second;  // a copy: clang 14's lambdas cannot name a structured binding
    if (std::any_of(m.sceneHoles.begin(), m.sceneHoles.end(), [&](const glm::vec4& o) { return inside(box, o); })) continue;
    std::erase_if(m.sceneHoles, [&](const glm::vec4& o) { return inside(o, box); });
    if (m.sceneHoles.size() < kMaxHoles) m.sceneHoles.push_back(box);
  }
}

void GlRenderBackend::EndFrame() {
  Impl& m = *impl_;
  if (m.direct) {
    m.window->Swap();
  } else if (!m.window->IsHidden() && m.backBuffer.fbo) {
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
  if (!target->flipped) {
    // The window's framebuffer keeps its bottom row first. Read after the swap, its
    // contents are whatever the driver left (see KeepNextWindowFrame).
    const size_t row = static_cast<size_t>(image.width) * 4;
    for (size_t top = 0, bottom = static_cast<size_t>(image.height) - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                       image.pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                       image.pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
  }
  return image;
}

void GlRenderBackend::Finish() { glFinish(); }

void GlRenderBackend::KeepNextWindowFrame() { impl_->keepNextFrame = true; }

bool GlRenderBackend::DrawsWindowDirectly() const { return impl_->direct; }

}  // namespace engine
