#include "app/App.h"

#include <cstdio>
#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/object/EngineTypes.h"
#include "engine/object/Runtime.h"
#include "engine/ui/UiSystem.h"

#ifndef PALVO_DEFAULT_ASSETS
#define PALVO_DEFAULT_ASSETS "assets"
#endif

namespace palvo {

namespace fs = std::filesystem;

namespace {

fs::path AssetsDir(const AppOptions& o) {
  if (!o.assetsDir.empty()) return o.assetsDir;
  // Beside the program first (an installed build), then the source tree.
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && fs::is_directory(exe.parent_path() / "assets")) return exe.parent_path() / "assets";
  return PALVO_DEFAULT_ASSETS;
}

int Validate(engine::Runtime& rt) {
  auto errors = rt.Assets().ValidateAll();
  for (auto& e : errors) std::printf("%s\n", e.ToString().c_str());
  std::printf("%zu asset problem(s) in %s\n", errors.size(), rt.Assets().Root().string().c_str());
  return errors.empty() ? 0 : 1;
}

}  // namespace

int RunApp(const AppOptions& options) {
  engine::RegisterEngineTypes();
  engine::RuntimeOptions ro;
  ro.assetsDir = AssetsDir(options);
  ro.dataDir = options.dataDir;
  ro.seed = options.seed;
  engine::Runtime rt(ro);
  engine::InstallUi(rt);  // before any asset loads: sprites and fonts need its loaders
  if (options.validateAssets) return Validate(rt);

  std::string scene = options.scene;
  if (scene.empty()) scene = rt.Assets().Exists("scenes/preloader") ? "preloader" : "main_scene";
  if (!rt.Scenes().LoadSceneNow(scene)) {
    std::fprintf(stderr, "palvo: the scene '%s' could not be loaded from %s\n", scene.c_str(),
                 rt.Assets().Root().string().c_str());
    return 1;
  }
  int frames = options.frames < 0 ? 600 : options.frames;
  for (int i = 0; i < frames; ++i) rt.Tick(options.dt);
  std::printf("palvo: ran scene '%s' headless for %d frames (%.2f s of game time)\n", scene.c_str(), frames,
              frames * options.dt);
  return 0;
}

}  // namespace palvo
