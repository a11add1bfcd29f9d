#pragma once
// The preloader's persistent component: brings the services layer up and starts
// the switch to the main scene. On its creation it applies the settings (logger
// switch, frame rate); on its start step it settles the A/B cohort and, when the
// settings enable the preloader scene, shows the loading screen. Both happen at
// most once per run; a second initializer is destroyed silently.
#include "core/PersistentSingleton.h"
#include "engine/object/Ref.h"
#include "services/VantorSettings.h"

namespace Vantor::AppSDK::Services {

class ServicesInitializer : public Core::PersistentSingleton<ServicesInitializer> {
 public:
  static constexpr const char* SCENE_LOADER_CANVAS_TEMPLATE = "SceneLoaderCanvas";
  static constexpr const char* LOADING_SCENE = "preloader";
  static constexpr const char* MAIN_SCENE = "main_scene";
  /// Frame-rate cap meant for runs inside the editor; not applied on a device.
  static constexpr int EDITOR_FRAME_RATE_LOCK = 60;
  /// Where the settings come from when `_settings` is not set.
  static constexpr const char* SETTINGS_RESOURCE = "VantorSettings";

  static void Describe(engine::TypeBuilder<ServicesInitializer>& t);

  /// Applies the Android frame-rate override when the settings ask for it.
  void SetupTargetFrameRate();
  /// The settings in use: `_settings`, else the "VantorSettings" resource; nullptr when neither exists.
  const VantorSettings* Settings() const;

  /// For runs that start without the preloader (a scene loaded directly): settles
  /// the cohort from the settings now, unless this run has done so already.
  static void EnsureCohortSettled();
  static bool CohortWasInit();
  static bool MainLoaded();

 protected:
  void OnAwake() override;
  void OnStart() override;

 private:
  static void SettleCohort(const VantorSettings* settings);
  void StartMainSceneSwitch();

  engine::Ref<VantorSettings> _settings;
};

}  // namespace Vantor::AppSDK::Services
