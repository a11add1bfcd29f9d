/*
 * Builds the GLSL programs for meshes and sprites on demand, one per combination of fog mode and
 * flags, and keeps the driver's binaries on disk between runs. Lit and Sprite pick a slot; an
 * empty one goes to Make, which assembles the shader text, asks GlProgramCache for a match and
 * otherwise compiles, links and stores. The assembled text also stamps the cache file, so an
 * edited shader or define misses and is rebuilt. The GL context must be current, and a variant
 * made before the cache is opened bypasses it. Under Emscripten the cache stays off.
 */
#include "engine/render/gl/GlShaders.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "engine/platform/FileBytes.h"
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

// Attribute locations leave room for the matrices: a mat4 takes four slots and a mat3 three, so
// iColor cannot start before 10. The light is worked out for both faces because the front or back
// is known only in the fragment stage: with facing at -0.6 the front gets the ambient alone and
// the back the ambient plus 0.6 of the light. Unlit instances get 1.0, which leaves their colour
// unchanged. A uv of 0.5 with scale 2 and offset 0.25 becomes 1.25.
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

// The inputs must match the vertex stage's flat or smooth qualifiers, which holds because Make
// gives both stages the same defines. Light and fog change only rgb; alpha stays that of the
// colour times the texture, for blending.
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

// Positions arrive in world space with no model matrix. uView is needed besides uViewProjection
// only for the fog's eye depth; with fog off a driver may drop it, Find then stores -1, and GL
// ignores writes to that location.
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

// vTextured is flat, so a triangle takes it from a single corner and the corners of a quad have to
// agree on it. PLAIN leaves uTexture unused, so its location may be -1.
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
    // A longer log is cut to 2047 characters and its terminator.
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error(fmt::format("GL: the {} shader does not compile: {}", what, log));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint LinkProgram(const std::string& vertex, const std::string& fragment, const char* what, bool retrievable) {
  GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, what);
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, what);
  // Both stages are compiled before this test, so one run logs the errors of each. Whichever stage
  // did compile is deleted here.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
#ifndef __EMSCRIPTEN__
  // The hint takes effect at the next link, so it has to be set before glLinkProgram for Store to
  // get a binary later.
  if (retrievable) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#else
  (void)retrievable;
#endif
  glLinkProgram(program);
  // The shaders stay attached, so GL only marks them here and frees them along with the program.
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

#ifndef __EMSCRIPTEN__
// FNV-1a: stamps and checksums of the cache's files (not a defence against tampering:
// the files are the player's own, like the saved progress beside them).
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = 0xcbf29ce484222325ull) {
  for (char c : bytes) {
    // Without the cast, a char of 0x80 or above would be sign-extended where char is signed and
    // flip the upper bits of the hash, giving other stamps than on platforms with unsigned char.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string_view GlString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? std::string_view(text) : std::string_view();
}

// A cache file: this header, then the driver's binary.
struct CacheHeader {
  // The struct goes to disk as raw memory: 8 + 3 * 8 + 2 * 4 = 40 bytes, with no padding. A
  // changed layout needs a new magic, so that Load turns old files away.
  char magic[8] = {'p', 'a', 'l', 'v', 'o', 'P', 'B', '1'};
  std::uint64_t driver = 0;
  std::uint64_t source = 0;
  std::uint64_t checksum = 0;  // of the binary
  std::uint32_t format = 0;
  std::uint32_t length = 0;
};
#endif

}  // namespace

void GlProgramCache::Open(const std::filesystem::path& dir) {
  // Cleared first and set only once every check has passed, so an early return leaves Enabled()
  // false and Load and Store do nothing.
  dir_.clear();
#ifndef __EMSCRIPTEN__  // WebGL 2 has no program binaries
  if (dir.empty()) return;
  // Program binaries are core from GL 4.1; an older context needs the extension.
  if (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary")) return;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  // A driver may offer the calls and still support no format, which would leave nothing to store.
  if (formats <= 0) return;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    Log::Warning(fmt::format("GL: no program cache: cannot make '{}': {}", dir.string(), ec.message()));
    return;
  }
  dir_ = dir;
  std::string driver;
  const GLenum driverStrings[] = {GL_VENDOR, GL_RENDERER, GL_VERSION};
  // The newline keeps the strings apart, so text moving from the end of one to the start of the
  // next still changes the hash.
  for (GLenum name : driverStrings) (driver += GlString(name)) += '\n';
  driver_ = Fnv1a(driver);
#else
  (void)dir;
  driver_ = 0;
  warned_ = false;
#endif
}

GLuint GlProgramCache::Load(const std::string& name, std::string_view source) {
#ifndef __EMSCRIPTEN__
  if (!Enabled()) return 0;
  const std::optional<std::vector<std::uint8_t>> file = ReadFileBytes(dir_ / (name + ".bin"));
  if (!file) return 0;  // not cached yet
  CacheHeader header;
  const char* binary = reinterpret_cast<const char*>(file->data()) + sizeof header;
  bool fits = file->size() >= sizeof header;
  if (fits) {
    std::memcpy(&header, file->data(), sizeof header);
    // The order matters: the length is checked against the file before the checksum reads that
    // many bytes. A file of 1040 bytes has to state a length of 1000.
    fits = std::memcmp(header.magic, CacheHeader{}.magic, sizeof header.magic) == 0 && header.driver == driver_ &&
           header.source == Fnv1a(source) && header.length == file->size() - sizeof header &&
           header.checksum == Fnv1a({binary, header.length});
  }
  GLuint program = 0;
  if (fits) {
    program = glCreateProgram();
    glProgramBinary(program, header.format, binary, static_cast<GLsizei>(header.length));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {  // the driver may refuse its own binary after an update that kept its strings
      glDeleteProgram(program);
      program = 0;
    }
  }
  // A missing file returned earlier, so refused counts only files that were there but did not fit
  // or that the driver turned down.
  ++(program ? counts_.loaded : counts_.refused);
  return program;
#else
  (void)name;
  (void)source;
  return 0;
#endif
}

void GlProgramCache::Store(const std::string& name, std::string_view source, GLuint program) {
#ifndef __EMSCRIPTEN__
  if (!Enabled()) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  std::vector<char> binary(static_cast<std::size_t>(length));
  CacheHeader header;
  GLsizei written = 0;
  // The driver picks the format, which goes into the header because glProgramBinary needs the same
  // value back. From here on the written size counts, not the buffer's.
  glGetProgramBinary(program, length, &written, &header.format, binary.data());
  if (written <= 0) return;
  header.driver = driver_;
  header.source = Fnv1a(source);
  header.length = static_cast<std::uint32_t>(written);
  header.checksum = Fnv1a({binary.data(), header.length});
  // Written beside and renamed over: a run stopped mid-write leaves the old file or none.
  const std::filesystem::path file = dir_ / (name + ".bin");
  const std::filesystem::path part = dir_ / (name + ".bin.part");
  bool ok = false;
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(binary.data(), written);
    // Stream errors stick, so this one test covers the open, both writes and the flush. The
    // enclosing block closes the file before the rename, which Windows may refuse on an open one.
    ok = static_cast<bool>(out.flush());
  }
  std::error_code ec;
  if (ok) std::filesystem::rename(part, file, ec);
  if (!ok || ec) {
    // A failure costs only the cached copy: the caller's program stays usable, and later variants
    // still try to write, without a further warning.
    std::filesystem::remove(part, ec);
    if (!warned_) Log::Warning(fmt::format("GL: cannot write the program cache in '{}'", dir_.string()));
    warned_ = true;
    return;
  }
  ++counts_.stored;
#else
  (void)name;
  (void)source;
  (void)program;
#endif
}

int FogVariant(const FogSettings* fog) {
  // No settings and disabled settings both give 0, so the shader has no fog code and
  // FogUniforms::Set uploads nothing. In linear mode with start 10 and end 50, a depth of 20 keeps
  // (50 - 20) / 40 = 0.75 of the surface's own colour.
  if (!fog || !fog->enabled) return 0;
  return fog->mode == FogMode::Linear ? 1 : fog->mode == FogMode::Exponential ? 2 : 3;
}

// `defines` go first in both stages: "#define FOG_MODE 1\n" and the like.
GLuint GlShaders::Make(const std::string& name, const char* vertex, const char* fragment, const std::string& defines,
                       const char* what) {
  const std::string vs = std::string(gl::kShaderHeader) + defines + vertex;
  // The defines precede the fog code, which tests FOG_MODE, and that precedes the fragment text,
  // whose main calls Fog.
  const std::string fs = std::string(gl::kShaderHeader) + defines + kFogGlsl + fragment;
  std::string both;
  if (cache_.Enabled()) {
    both = vs + "\n// fragment\n" + fs;
    if (GLuint program = cache_.Load(name, both)) return program;
  }
  GLuint program = LinkProgram(vs, fs, what, cache_.Enabled());
  // Only a freshly linked program gets here, so a refused file is replaced and a good one is not
  // rewritten. With the cache off, `both` is empty and Store returns at once.
  if (program) cache_.Store(name, both, program);
  return program;
}

const LitProgram* GlShaders::Lit(int fog, bool textured, bool faceted) {
  // fog must be 0 to 3, as FogVariant returns. Fog 2, textured and not faceted is (2 * 2 + 1) * 2
  // + 0 = slot 10; the highest is (3 * 2 + 1) * 2 + 1 = 15.
  LitProgram& p = lit_[(fog * 2 + (textured ? 1 : 0)) * 2 + (faceted ? 1 : 0)];
  if (!p.program && !p.failed) {
    std::string defines = fmt::format("#define FOG_MODE {}\n{}{}", fog, textured ? "#define TEXTURED\n" : "",
                                      faceted ? "#define FACETED\n" : "");
    p.program = Make(fmt::format("mesh-fog{}-tex{}-fac{}", fog, textured ? 1 : 0, faceted ? 1 : 0), kLitVertex,
                     kLitFragment, defines, "mesh");
    p.failed = !p.program;
    // Locations belong to one linked program, so they are looked up for each variant, whether it
    // was compiled or loaded.
    if (p.program) p.Find();
  }
  return p.program ? &p : nullptr;
}

const SpriteProgram* GlShaders::Sprite(int fog, bool plain) {
  // Fog 3 and plain gives 3 * 2 + 1 = 7, the last slot.
  SpriteProgram& p = sprite_[fog * 2 + (plain ? 1 : 0)];
  if (!p.program && !p.failed) {
    p.program = Make(fmt::format("sprite-fog{}-plain{}", fog, plain ? 1 : 0), kSpriteVertex, kSpriteFragment,
                     fmt::format("#define FOG_MODE {}\n{}", fog, plain ? "#define PLAIN\n" : ""), "sprite");
    p.failed = !p.program;
    if (p.program) p.Find();
  }
  // The pointer is into this object's own array: it lasts as long as the object, but after Destroy
  // its program is 0.
  return p.program ? &p : nullptr;
}

void GlShaders::Destroy() {
  for (LitProgram& p : lit_) {
    if (p.program) glDeleteProgram(p.program);
    // Resetting the slot also clears `failed` and the uniform locations, so a later request builds
    // the variant anew, even one that failed before. The cache stays open.
    p = {};
  }
  for (SpriteProgram& p : sprite_) {
    if (p.program) glDeleteProgram(p.program);
    p = {};
  }
}

}  // namespace engine::gl
