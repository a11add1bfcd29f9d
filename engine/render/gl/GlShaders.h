#pragma once
// The backend's shader programs. They come in variants chosen by #defines (fog mode,
// textured or not, faceted mesh or smooth) and each variant is linked on first use,
// or taken from the program cache when the run has one.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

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

// Linked programs kept between runs as the driver's own binaries (glProgramBinary):
// a program from the cache skips the GLSL compiler, whose first use cost llvmpipe 8 to
// 25 ms and ~6 MiB that it keeps for the run. One file per variant,
// "<name>.bin" in the cache's folder (the run's data directory holds it), stamped with
// the driver (vendor, renderer and version strings) and the program's source; a file
// that does not match, is cut short or damaged, or that the driver refuses, counts as
// missing: the program is compiled and the file written again. Nothing is cached on a
// context without program binaries (WebGL 2 has none) or without a folder.
class GlProgramCache {
 public:
  /// Opens the cache in `dir` (made when missing) for the current context; an empty
  /// `dir` leaves it off.
  void Open(const std::filesystem::path& dir);
  bool Enabled() const { return !dir_.empty(); }

  /// The program `name` linked from `source` (the text of both stages), made from the
  /// cache; 0 when the cache has none that fits.
  GLuint Load(const std::string& name, std::string_view source);
  /// Writes `program`, just linked from `source`, as `name`'s file (replacing it).
  void Store(const std::string& name, std::string_view source, GLuint program);

  struct Counts {
    int loaded = 0;   // programs made from the cache
    int refused = 0;  // files there that did not fit (then recompiled)
    int stored = 0;   // files written
  };
  const Counts& Stats() const { return counts_; }

 private:
  std::filesystem::path dir_;
  std::uint64_t driver_ = 0;  // hash of the driver's strings
  bool warned_ = false;       // a folder that cannot be written is said once
  Counts counts_;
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

  /// Takes programs from, and keeps them in, a cache in `dir` (see GlProgramCache);
  /// before the first variant is made, with the context current.
  void UseCache(const std::filesystem::path& dir) { cache_.Open(dir); }
  const GlProgramCache& Cache() const { return cache_; }

  // Deletes every program linked so far; the context must be current.
  void Destroy();

 private:
  GLuint Make(const std::string& name, const char* vertex, const char* fragment, const std::string& defines,
              const char* what);

  GlProgramCache cache_;
  LitProgram lit_[16];  // [(fog * 2 + textured) * 2 + faceted]
  SpriteProgram sprite_[8];  // [fog * 2 + plain]
};

}  // namespace engine::gl
