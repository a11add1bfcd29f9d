/*
 * Brings the services up in two steps. The creation step applies the logger switch and the frame
 * rate, then starts localization and, given settings, the ads; the start step settles the A/B
 * cohort before it begins the switch to the main scene. Two run-wide flags, shared with the static
 * methods, keep the cohort choice and the scene switch from happening twice. Missing settings are
 * logged and do not stop the remaining steps.
 */
#include "services/ServicesInitializer.h"

#include "core/SdkLogger.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Application.h"
#include "services/SceneLoaderCanvas.h"
#include "services/VantorAbTestManager.h"
#include "services/VantorLocalization.h"
#include "ads/MediationAds.h"

namespace Vantor::AppSDK::Services {

using Core::SdkLogger;

namespace {
struct Flags {
  bool _mainLoaded = false;
  bool _cohortWasInit = false;
};
// The flags belong to the current Runtime, not to a component, so the static methods can use them
// when no initializer exists.
Flags& F() { return engine::Runtime::Current().Statics<Flags>(); }

const VantorSettings* SettingsResource() {
  // Both checks come before the load, so a missing resource gives nullptr without a load attempt.
  engine::Runtime& rt = engine::Runtime::Current();
  if (!rt.HasAssets() || !rt.Assets().Exists(ServicesInitializer::SETTINGS_RESOURCE)) return nullptr;
  return rt.Assets().Load<VantorSettings>(ServicesInitializer::SETTINGS_RESOURCE);
}
}  // namespace

void ServicesInitializer::Describe(engine::TypeBuilder<ServicesInitializer>& t) {
  t.Base<Core::PersistentSingleton<ServicesInitializer>>();
  t.Field("_settings", &ServicesInitializer::_settings);
  t.Method("SetupTargetFrameRate", &ServicesInitializer::SetupTargetFrameRate);
}

const VantorSettings* ServicesInitializer::Settings() const {
  if (const VantorSettings* s = _settings.Get()) return s;
  return SettingsResource();
}

void ServicesInitializer::OnAwake() {
  engine::Log::Info("VantorSDK Initialization with Quilla");
  const VantorSettings* settings = Settings();
  if (!settings) {
    engine::Log::Error(
        "ServicesInitializer: no settings: '_settings' is empty and there is no \"VantorSettings\" resource; "
        "logs stay on, the frame rate is left alone and no cohort can be chosen");
  } else {
    // Comes before localization starts, so the message in its callback already follows the
    // setting.
    SdkLogger::SetEnabledLogs(settings->LogsIsEnabled);
    SetupTargetFrameRate();
  }
  Casual::SDK::VantorLocalization::Initialize([](const std::string& language) {
    SdkLogger::Info("Vantor localization loaded. Device lang -> " + language);
  });
  // The ads are configured from the settings, so none start without them.
  if (settings) Ads::StartMediationAds(*settings);
}

void ServicesInitializer::SetupTargetFrameRate() {
  const VantorSettings* settings = Settings();
  // This edition stands for the Android one; the iOS pair is carried for an iOS edition.
  if (settings && settings->OverrideTargetFrameRateAndroid)
    engine::Application::Current().SetTargetFrameRate(settings->TargetFrameRateAndroid);
}

void ServicesInitializer::OnStart() {
  const VantorSettings* settings = Settings();
  // May already be done if EnsureCohortSettled ran earlier; otherwise the cohort has to be settled
  // here, before the main scene starts loading.
  if (!F()._cohortWasInit) SettleCohort(settings);
  if (F()._mainLoaded) return;
  // Set even when PreloaderSceneEnabled is off: true means this step has run, not that a scene has
  // finished loading.
  F()._mainLoaded = true;
  if (settings && settings->PreloaderSceneEnabled) {
    SdkLogger::Info("Load main scene");
    StartMainSceneSwitch();
  }
}

void ServicesInitializer::SettleCohort(const VantorSettings* settings) {
  // Set before the null check, so a run without settings also counts as settled: the choice is not
  // retried and EnsureCohortSettled logs no second error.
  F()._cohortWasInit = true;
  if (!settings) return;  // said in OnAwake, or by EnsureCohortSettled
  SdkLogger::Info("Initialize cohort");
  std::string name = VantorAbTestManager::InitializeCohorts_RemoteGenerating(settings->Cohorts);
  SdkLogger::Info("Initialized cohort " + name);
}

void ServicesInitializer::StartMainSceneSwitch() {
  engine::Runtime& rt = engine::Runtime::Current();
  engine::GameObject* tmpl = rt.HasAssets() ? rt.Assets().LoadTemplate(SCENE_LOADER_CANVAS_TEMPLATE) : nullptr;
  SceneLoaderCanvas* loader = nullptr;
  if (tmpl) {
    engine::GameObject* screen = engine::Instantiate(*tmpl);
    loader = screen ? screen->GetComponent<SceneLoaderCanvas>() : nullptr;
    if (!loader) {
      engine::Log::Error("ServicesInitializer: the template \"SceneLoaderCanvas\" has no SceneLoaderCanvas component");
      // A screen without the component would start no load, so it is removed before the direct
      // load below.
      if (screen) engine::Destroy(screen);
    }
  } else {
    engine::Log::Error("ServicesInitializer: the loading-screen template \"SceneLoaderCanvas\" is missing");
  }
  if (loader) {
    // The routine runs on the loader, which waits its own Delay and loads its own
    // NextSceneNameBase; the fallback below loads MAIN_SCENE without that wait.
    loader->StartRoutine(loader->DelayedSceneSwitch());
    return;
  }
  // Without its loading screen the game still has to reach the main scene.
  rt.Scenes().LoadSceneAsync(MAIN_SCENE);
}

void ServicesInitializer::EnsureCohortSettled() {
  if (F()._cohortWasInit) return;
  // A live initializer may carry its own `_settings`; without one, only the resource is left to
  // ask.
  const VantorSettings* settings = InstanceExist() ? Instance()->Settings() : SettingsResource();
  if (!settings)
    engine::Log::Error("ServicesInitializer: no \"VantorSettings\" resource; no cohort can be chosen for this run");
  SettleCohort(settings);
}

bool ServicesInitializer::CohortWasInit() { return F()._cohortWasInit; }
bool ServicesInitializer::MainLoaded() { return F()._mainLoaded; }

}  // namespace Vantor::AppSDK::Services
