// The program cache: shaders linked in one run come back from the driver's binaries in
// the next, and a file that does not fit is compiled again and rewritten, silently.
// Needs a display (run under xvfb-run); skipped without one.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/Log.h"
#include "engine/render/Primitives.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/Window.h"
#include "support/HiddenWindow.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using gl::GlShaders;

// Plays several program runs against one cache folder and checks by pixels, counters and log
// entries that cached shaders behave like freshly compiled ones. The fixture supplies a hidden
// window and a folder of its own for each test; every backend or GlShaders pointed at that folder
// acts as a new run, sharing nothing with the one before but the files. One test follows the
// normal round trip and a folder that cannot be made, the other alters a stored file between two
// runs. The small file and checksum helpers exist for those alterations.
std::vector<char> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are on file before the
// next GlShaders opens it. Truncating matters too: a shortened file must not keep its old tail.
void WriteAll(const fs::path& file, const std::vector<char>& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The file's layout: magic, driver stamp, source stamp, checksum of the binary (FNV-1a),
// format, length (40 bytes), then the binary.
constexpr size_t kHeader = 40;

uint64_t Fnv1a(const char* bytes, size_t size) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (size_t i = 0; i < size; ++i) {
    // Without the cast, a byte of 0x80 or more would sign-extend where char is signed and flip the
    // upper bits of the hash as well.
    hash ^= static_cast<unsigned char>(bytes[i]);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

class GlProgramCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetCurrent(&log_);
    window_ = palvo_test::HiddenWindow(64, 48);
    if (!window_) GTEST_SKIP() << "no display, or no window with a GL 3.3 context";
    // Process id and test name keep tests running in parallel out of each other's folders.
    dir_ = fs::temp_directory_path() / ("palvo_program_cache_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    window_->MakeCurrent();
    GlShaders probe;
    probe.UseCache(dir_);
    // Known only after UseCache, and worth a skip: without binaries the counters below could not
    // reach the values they expect.
    if (!probe.Cache().Enabled()) GTEST_SKIP() << "the driver gives no program binaries";
  }
  void TearDown() override {
    // This also runs after a skip in SetUp, when the window may be null and the path empty; both
    // calls accept that. The log stays current until the window is gone.
    window_.reset();
    fs::remove_all(dir_);
    Log::SetCurrent(nullptr);
  }

  // One frame of a lit, fogged cube and a UI quad, through a backend on the cache.
  Image Draw() {
    // A new backend for each call, so a second Draw can take over programs only through the files.
    auto backend = GlRenderBackend::Create(*window_, dir_);
    EXPECT_TRUE(backend);
    if (!backend) return {};
    MeshHandle cube = backend->CreateMesh(Primitives::Cube());
    SceneView view;
    view.clearColor = {0, 0, 0, 1};
    view.view = glm::lookAt(glm::vec3(0, 0, 3), glm::vec3(0), glm::vec3(0, 1, 0));
    view.projection = glm::perspective(glm::radians(60.0f), 64.0f / 48.0f, 0.1f, 100.0f);
    view.ambient = {0.2f, 0.2f, 0.2f, 1};
    view.light.direction = {0.3f, -0.5f, -1};
    view.fog.enabled = true;
    view.fog.color = {0, 1, 1, 1};
    // The cube's centre is 3 units from the camera, halfway along the fog's 2 to 4, so the picture
    // mixes surface and fog colour.
    view.fog.start = 2;
    view.fog.end = 4;
    DrawItem item;
    item.mesh = cube;
    item.color = {0.5f, 0.25f, 0.1f, 1};
    item.model = glm::rotate(glm::mat4(1), 0.6f, glm::vec3(1, 1, 0));
    UiQuad quad;
    quad.rect = {4, 4, 12, 8};
    quad.color = {0, 1, 0, 0.5f};
    backend->BeginFrame(64, 48);
    backend->DrawScene(view, std::span(&item, 1), {});
    backend->DrawUi(RenderTarget::Window(), std::span(&quad, 1));
    backend->EndFrame();
    return backend->ReadPixels(RenderTarget::Window());
  }

  bool Logged(LogLevel level) { return log_.Memory().Contains(level, ""); }

  Log log_;
  std::unique_ptr<Window> window_;
  fs::path dir_;
};

TEST_F(GlProgramCacheTest, LinkedProgramsComeBackFromTheCacheAndDrawTheSame) {
  const Image compiled = Draw();
  // The variants that frame used, each in its own file, and nothing half written.
  for (const char* name : {"mesh-fog0-tex0-fac0.bin", "mesh-fog1-tex0-fac1.bin", "sprite-fog0-plain0.bin"})
    EXPECT_TRUE(fs::exists(dir_ / name)) << name;
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().extension(), ".bin") << entry.path();

  window_->MakeCurrent();
  {
    GlShaders shaders;
    shaders.UseCache(dir_);
    // These arguments select mesh-fog1-tex0-fac1.bin, which the frame above has already stored:
    // hence one load and no store.
    const gl::LitProgram* lit = shaders.Lit(1, false, true);
    ASSERT_TRUE(lit);
    EXPECT_NE(lit->view, -1) << "uniforms are found in a program from the cache";
    EXPECT_NE(lit->fog.params, -1);
    EXPECT_EQ(shaders.Cache().Stats().loaded, 1);
    EXPECT_EQ(shaders.Cache().Stats().stored, 0);
    shaders.Destroy();
  }
  const Image cached = Draw();
  ASSERT_EQ(cached.width, compiled.width);
  EXPECT_EQ(cached.pixels, compiled.pixels);
  EXPECT_FALSE(Logged(LogLevel::Warning));
  EXPECT_FALSE(Logged(LogLevel::Error));

  // A folder that cannot be made: no cache, and the shaders still link.
  const fs::path blocked = dir_ / "blocked";
  // A plain file stands where a parent folder is needed, so creating the folder fails whatever the
  // user's permissions. This comes after the checks for a quiet log, because it logs a warning.
  WriteAll(blocked, {'x'});
  GlShaders shaders;
  shaders.UseCache(blocked / "cache");
  EXPECT_FALSE(shaders.Cache().Enabled());
  EXPECT_TRUE(shaders.Sprite(0));
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Warning, "no program cache"));
  shaders.Destroy();
}

struct DamageCase {
  const char* name;
  void (*damage)(std::vector<char>& file);
};

TEST_F(GlProgramCacheTest, AFileThatDoesNotFitIsCompiledAgainAndRewritten) {
  // Each case breaks a different check. Byte 8 lies in the driver stamp, 16 in the source stamp
  // and 24 starts the checksum; cutting at 20 ends the file inside the source stamp.
  const DamageCase cases[] = {
      {"empty", [](std::vector<char>& f) { f.clear(); }},
      {"cut short in the header", [](std::vector<char>& f) { f.erase(f.begin() + 20, f.end()); }},
      {"cut short in the binary", [](std::vector<char>& f) { f.erase(f.end() - 16, f.end()); }},
      {"a damaged binary", [](std::vector<char>& f) { f[kHeader + (f.size() - kHeader) / 2] ^= 0x5a; }},
      {"another driver's", [](std::vector<char>& f) { f[8] ^= 1; }},
      {"older sources'", [](std::vector<char>& f) { f[16] ^= 1; }},
      {"refused by the driver", [](std::vector<char>& f) {
         // Stamps and checksum fit; the binary is not one the driver made.
         for (size_t i = kHeader; i < f.size(); ++i) f[i] = '\0';
         // Summed after the zeroing, or the checksum would turn the file away before the driver
         // saw it.
         const uint64_t sum = Fnv1a(f.data() + kHeader, f.size() - kHeader);
         std::memcpy(f.data() + 24, &sum, sizeof sum);
       }},
  };
  // Must name the variant that Lit(1, true, false) stores, or the damage would miss the file being
  // loaded.
  const fs::path file = dir_ / "mesh-fog1-tex1-fac0.bin";
  window_->MakeCurrent();
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty folder for each case keeps the counts exact: the first run has to compile and
    // store.
    fs::remove_all(dir_);
    {
      GlShaders first;
      first.UseCache(dir_);
      ASSERT_TRUE(first.Lit(1, true, false));
      ASSERT_EQ(first.Cache().Stats().stored, 1);
      first.Destroy();
    }
    std::vector<char> bytes = ReadAll(file);
    // Guards the damage functions, which index past the header without checking the size.
    ASSERT_GT(bytes.size(), kHeader);
    c.damage(bytes);
    WriteAll(file, bytes);

    GlShaders again;
    again.UseCache(dir_);
    const gl::LitProgram* lit = again.Lit(1, true, false);
    ASSERT_TRUE(lit) << "compiled again";
    EXPECT_NE(lit->texture, -1);
    EXPECT_EQ(again.Cache().Stats().loaded, 0);
    EXPECT_EQ(again.Cache().Stats().refused, 1);
    EXPECT_EQ(again.Cache().Stats().stored, 1) << "and written again";
    again.Destroy();

    // A third run shows that the rewritten file is usable, which the stored count alone does not.
    GlShaders next;
    next.UseCache(dir_);
    ASSERT_TRUE(next.Lit(1, true, false));
    EXPECT_EQ(next.Cache().Stats().loaded, 1) << "the rewritten file serves the next run";
    next.Destroy();
  }
  EXPECT_FALSE(Logged(LogLevel::Warning)) << "a cache that does not fit is not the player's problem";
  EXPECT_FALSE(Logged(LogLevel::Error));
}

}  // namespace
}  // namespace engine
