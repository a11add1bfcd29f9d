#include "app/Session.h"

#include <cstdio>
#include <algorithm>
#include <filesystem>

#include "GameTypes.h"
#include "ads/SimulatedAdsAdapter.h"
#include "app/Recording.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderModule.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/gl/Window.h"
#include "engine/setup/EngineRuntime.h"
#include "engine/setup/EngineTypes.h"
#include "engine/setup/StandardModules.h"
#include "engine/ui/UiSystem.h"

#ifndef PALVO_DEFAULT_ASSETS
#define PALVO_DEFAULT_ASSETS "assets"
#endif

namespace palvo {

namespace fs = std::filesystem;

namespace {
fs::path AssetsDir(const AppOptions& o) {
  if (!o.assetsDir.empty()) return o.assetsDir;
  // Relative to the program first: beside it, or where `cmake --install` puts them
  // (bin/palvo and share/palvo/assets); then the source tree it was built from.
  std::error_code ec;
  const fs::path program = engine::Application::ProgramDirectory();
  if (!program.empty()) {
    // Beside the program (the build tree), or in the installed layout (bin/../share/palvo).
    for (const fs::path& candidate : {program / "assets", program.parent_path() / "share" / "palvo" / "assets"})
      if (fs::is_directory(candidate / "scenes", ec)) return candidate;
  }
  return PALVO_DEFAULT_ASSETS;
}

// Headless runs draw nothing; a screenshot makes a hidden window and draws into it.
void StartOffscreen(engine::RenderModule& render) {
  engine::WindowOptions options;
  options.hidden = true;
  options.width = render.ScreenSize().x;
  options.height = render.ScreenSize().y;
  std::shared_ptr<engine::Window> window = engine::Window::Create(options);
  if (!window) return;  // it said why
  std::unique_ptr<engine::GlRenderBackend> backend = engine::GlRenderBackend::Create(*window);
  if (!backend) return;
  render.SetBackend(std::move(backend), window, false);
}
}  // namespace

Session::Session(AppOptions options) : options_(std::move(options)) {
  engine::RegisterEngineTypes();
  RegisterGameTypes();
}

Session::~Session() = default;

bool Session::Start() {
  // The window's platform knows the user's language list (a phone's, on a device).
  engine::Application::SetPlatformLocales(engine::Window::PreferredLocales());
  engine::RuntimeOptions ro;
  ro.assetsDir = AssetsDir(options_);
  ro.dataDir = options_.dataDir;
  ro.seed = options_.seed;
  runtime_ = std::make_unique<engine::EngineRuntime>(ro);
  auto& app = runtime_->GetApplication();
  app.SetEditor(options_.editor);
  if (!options_.language.empty()) app.SetLanguageOverride(options_.language);
  // Headless runs (and the drive protocol without a window) open no devices.
  engine::InstallStandardModules(*runtime_, options_.headless || options_.validateAssets);
  engine::RenderModule& render = engine::InstallRender(*runtime_, backendFactory_ ? backendFactory_() : nullptr);
  render.SetScreenSize(glm::ivec2(screen_));
  if (!render.DrawsPixels()) render.SetOffscreenFactory(StartOffscreen);

  if (!options_.ads.empty()) {
    namespace Ads = Vantor::AppSDK::Services::Ads;
    Ads::SimulatedAdsOptions ads;
    ads.rewardedReady = options_.ads != "unavailable";
    ads.rewardedOutcome = options_.ads == "canceled" ? Ads::AdsStatus::canceled
                          : options_.ads == "failed" ? Ads::AdsStatus::fail
                                                     : Ads::AdsStatus::watched;
    ads.rewardedSeconds = static_cast<float>(options_.adsSeconds);
    ads.interstitialSeconds = static_cast<float>(std::min(options_.adsSeconds, 1.0));
    Ads::InstallSimulatedAds(*runtime_, ads);
  }
  // The stored choice, as the remote configuration would leave it; the services layer
  // picks it up like any stored cohort (and says so when the settings lack it).
  if (!options_.cohort.empty()) runtime_->Prefs().SetString("cohort", options_.cohort);
  if (runHook_) runHook_(*runtime_);
  if (recorder_) recorder_->OnRun(*this);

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
  if (recorder_) recorder_->Note(nlohmann::json::array({"restart"}));
  // The old run ends first: its store closes (and lets go of its file) before the new one opens it.
  runtime_.reset();
  Start();
}

void Session::Frame(double dt) {
  if (frameHook_) frameHook_();
  ++frameIndex_;
  if (recorder_) recorder_->BeforeFrame(*this, dt);
  runtime_->Tick(dt);
  elapsed_ += dt;
  if (recorder_) recorder_->AfterFrame(*this);
}

void Session::SendPause(bool paused) {
  if (recorder_) recorder_->Note(nlohmann::json::array({"pause", paused}));
  runtime_->SendApplicationPause(paused);
}

void Session::SetScreenSize(glm::vec2 size) {
  if (size.x <= 0 || size.y <= 0) return;
  if (recorder_ && runtime_ && size != screen_) recorder_->Note(nlohmann::json::array({"screen", size.x, size.y}));
  screen_ = size;
  if (runtime_)
    if (auto* render = runtime_->GetModule<engine::RenderModule>()) render->SetScreenSize(glm::ivec2(size));
}

std::string Session::Screenshot(const std::string& file) {
  auto* render = runtime_ ? runtime_->GetModule<engine::RenderModule>() : nullptr;
  if (!render) return "this run has no renderer";
  return render->Capture(file);
}

}  // namespace palvo
