#pragma once
// Imitation ads for runs as the editor (`--editor`): a banner strip and a full-screen
// page with the provider's name and a close button. They show what the simulated
// mediation SDKs play: while an SDK has an ad on screen the page is up (its rewarded
// or interstitial variant), and its close button closes that ad in the SDK, so a
// person can play every rewarded offer in the window. The ads facade's
// CreateFakeEditorAds makes both from their templates.
#include <functional>

#include "core/PersistentSingleton.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

namespace Vantor::AppSDK {

class VantorFakeBannerEditorAdsCanvas : public Core::PersistentSingleton<VantorFakeBannerEditorAdsCanvas> {
 public:
  static void Describe(engine::TypeBuilder<VantorFakeBannerEditorAdsCanvas>& t);
  static constexpr const char* TEMPLATE = "VantorFakeBannerEditorAdsCanvas";

  engine::Ref<engine::GameObject> Canvas;

  static VantorFakeBannerEditorAdsCanvas* CreateInstance();
  void ShowBanner();
  void HideBanner();
  /// Follows the SDKs' banners.
  void Update() override;
};

class VantorFakeFSEditorAdsCanvas : public Core::PersistentSingleton<VantorFakeFSEditorAdsCanvas> {
 public:
  static void Describe(engine::TypeBuilder<VantorFakeFSEditorAdsCanvas>& t);
  static constexpr const char* TEMPLATE = "VantorFakeFSEditorAdsCanvas";

  engine::Ref<engine::GameObject> Rewarded;
  engine::Ref<engine::GameObject> Interstitial;
  engine::Ref<engine::GameObject> Canvas;
  engine::Ref<engine::Text> ProviderName;

  static VantorFakeFSEditorAdsCanvas* CreateInstance();
  void ShowInterstitial(const std::string& provider, std::function<void()> OnShown);
  void ShowRewarded(const std::string& provider, std::function<void()> OnShown);
  void Close_GUIAction();
  /// Puts up the page of whatever an SDK plays.
  void Update() override;

 private:
  void Show(bool rewarded, const std::string& provider, std::function<void()> onShown);
  std::function<void()> _shownCallback;
  bool _showing = false;
};

}  // namespace Vantor::AppSDK
