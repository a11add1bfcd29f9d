#include "app/Session.h"

#include <cstdio>
#include <filesystem>

#include "GameTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/object/EngineTypes.h"
#include "engine/object/StandardModules.h"

#ifndef PALVO_DEFAULT_ASSETS
#define PALVO_DEFAULT_ASSETS "assets"
#endif

namespace palvo {

namespace fs = std::filesystem;

namespace {
fs::path AssetsDir(const AppOptions& o) {
  if (!o.assetsDir.empty()) return o.assetsDir;
  // Beside the program first (an installed build), then the source tree it was built from.
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && fs::is_directory(exe.parent_path() / "assets")) return exe.parent_path() / "assets";
  return PALVO_DEFAULT_ASSETS;
}
}  // namespace

Session::Session(AppOptions options) : options_(std::move(options)) {
  engine::RegisterEngineTypes();
  RegisterGameTypes();
}

Session::~Session() = default;

bool Session::Start() {
  engine::RuntimeOptions ro;
  ro.assetsDir = AssetsDir(options_);
  ro.dataDir = options_.dataDir;
  ro.seed = options_.seed;
  runtime_ = std::make_unique<engine::Runtime>(ro);
  auto& app = runtime_->GetApplication();
  app.SetEditor(options_.editor);
  if (!options_.language.empty()) app.SetLanguageOverride(options_.language);
  // Headless runs (and the drive protocol without a window) open no devices.
  engine::InstallStandardModules(*runtime_, options_.headless || options_.validateAssets);

  startScene_ = options_.scene;
  if (startScene_.empty()) startScene_ = runtime_->Assets().Exists("scenes/preloader") ? "preloader" : "main_scene";
  if (options_.validateAssets) return true;  // validation loads everything itself
  if (!runtime_->Scenes().LoadSceneNow(startScene_)) {
    std::fprintf(stderr, "palvo: the scene '%s' could not be loaded from %s\n", startScene_.c_str(),
                 runtime_->Assets().Root().string().c_str());
    return false;
  }
  return true;
}

void Session::Restart() {
  // The old run ends first: its store closes (and lets go of its file) before the new one opens it.
  runtime_.reset();
  Start();
}

}  // namespace palvo
