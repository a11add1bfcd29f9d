/*
 * Puts the simulated ad SDKs' banners and full-screen ads on screen when the application runs as
 * the editor. CreateFakeEditorAds makes one canvas of each kind, and from then on their Update
 * methods poll the list of simulated SDKs instead of being called by them. The full-screen canvas
 * also works the other way: its close button runs a stored callback that closes the ad in the SDK.
 */
#include "ads/VantorFakeEditorAdsCanvas.h"

#include "ads/SimulatedMediationSdk.h"
#include "ads/VantorAdsManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace Vantor::AppSDK {

namespace {

// Returns the living instance when there is one, so a repeated call makes no second canvas.
// Otherwise it copies the template called name and returns the copy's T component, or null when
// the template, the copy or the component is missing. Only a missing template is logged.
template <class T>
T* Make(const char* name) {
  engine::Runtime& rt = engine::Runtime::Current();
  if (T::InstanceExist()) return T::Instance();
  engine::GameObject* tmpl = rt.HasAssets() && rt.Assets().Exists(name) ? rt.Assets().LoadTemplate(name) : nullptr;
  if (!tmpl) {
    engine::Log::Error(std::string("Fake editor ads: the template \"") + name + "\" is missing");
    return nullptr;
  }
  engine::GameObject* made = engine::Instantiate(*tmpl);
  return made ? made->GetComponent<T>() : nullptr;
}

}  // namespace

void VantorFakeBannerEditorAdsCanvas::Describe(engine::TypeBuilder<VantorFakeBannerEditorAdsCanvas>& t) {
  t.Base<Core::PersistentSingleton<VantorFakeBannerEditorAdsCanvas>>();
  t.Field("Canvas", &VantorFakeBannerEditorAdsCanvas::Canvas);
  t.Method("ShowBanner", &VantorFakeBannerEditorAdsCanvas::ShowBanner);
  t.Method("HideBanner", &VantorFakeBannerEditorAdsCanvas::HideBanner);
}

VantorFakeBannerEditorAdsCanvas* VantorFakeBannerEditorAdsCanvas::CreateInstance() {
  return Make<VantorFakeBannerEditorAdsCanvas>(TEMPLATE);
}

void VantorFakeBannerEditorAdsCanvas::ShowBanner() {
  if (engine::GameObject* c = Canvas.Get(); c && !c->activeSelf()) c->SetActive(true);
}

void VantorFakeBannerEditorAdsCanvas::HideBanner() {
  if (engine::GameObject* c = Canvas.Get(); c && c->activeSelf()) c->SetActive(false);
}

// One visible banner among the SDKs is enough to keep the shared strip up; with no SDKs at all it
// is hidden.
void VantorFakeBannerEditorAdsCanvas::Update() {
  bool shown = false;
  for (auto& sdk : Services::Ads::SimulatedSdks(engine::Runtime::Current())) shown = shown || sdk->BannerVisible();
  if (shown) ShowBanner();
  else HideBanner();
}

void VantorFakeFSEditorAdsCanvas::Describe(engine::TypeBuilder<VantorFakeFSEditorAdsCanvas>& t) {
  t.Base<Core::PersistentSingleton<VantorFakeFSEditorAdsCanvas>>();
  t.Field("Rewarded", &VantorFakeFSEditorAdsCanvas::Rewarded);
  t.Field("Interstitial", &VantorFakeFSEditorAdsCanvas::Interstitial);
  t.Field("Canvas", &VantorFakeFSEditorAdsCanvas::Canvas);
  t.Field("ProviderName", &VantorFakeFSEditorAdsCanvas::ProviderName);
  t.Method("Close_GUIAction", &VantorFakeFSEditorAdsCanvas::Close_GUIAction);
}

VantorFakeFSEditorAdsCanvas* VantorFakeFSEditorAdsCanvas::CreateInstance() {
  return Make<VantorFakeFSEditorAdsCanvas>(TEMPLATE);
}

void VantorFakeFSEditorAdsCanvas::Show(bool rewarded, const std::string& provider, std::function<void()> onShown) {
  if (engine::GameObject* c = Canvas.Get()) c->SetActive(true);
  if (engine::GameObject* r = Rewarded.Get()) r->SetActive(rewarded);
  if (engine::GameObject* i = Interstitial.Get()) i->SetActive(!rewarded);
  if (engine::Text* name = ProviderName.Get()) name->text = provider;
  _shownCallback = std::move(onShown);
  _showing = true;
}

void VantorFakeFSEditorAdsCanvas::ShowInterstitial(const std::string& provider, std::function<void()> OnShown) {
  Show(false, provider, std::move(OnShown));
}

void VantorFakeFSEditorAdsCanvas::ShowRewarded(const std::string& provider, std::function<void()> OnShown) {
  Show(true, provider, std::move(OnShown));
}

void VantorFakeFSEditorAdsCanvas::Close_GUIAction() {
  if (engine::GameObject* c = Canvas.Get()) c->SetActive(false);
  _showing = false;
  // The callback is taken out and the page marked as closed before the call, so a callback that
  // shows another ad keeps the one it stores. Taking it out also means a second close runs
  // nothing.
  if (auto callback = std::exchange(_shownCallback, nullptr)) callback();
}

void VantorFakeFSEditorAdsCanvas::Update() {
  if (_showing) return;
  for (auto& sdk : Services::Ads::SimulatedSdks(engine::Runtime::Current())) {
    auto playing = sdk->Playing();
    if (!playing) continue;
    // The page can outlive the SDK, so the close callback holds it weakly and does nothing once it
    // is gone.
    std::weak_ptr<Services::Ads::SimulatedMediationSdk> weak = sdk;
    auto close = [weak] {
      if (auto s = weak.lock()) s->Close();
    };
    if (*playing == Services::Ads::SimAdFormat::Rewarded) ShowRewarded(sdk->Provider(), close);
    else ShowInterstitial(sdk->Provider(), close);
    // One page serves one ad: the first playing SDK in the list wins, and another is picked up by
    // a later Update after the close.
    return;
  }
}

}  // namespace Vantor::AppSDK

namespace Vantor::AppSDK::Services::Ads {

void VantorAdsManager::CreateFakeEditorAds() {
  if (!engine::Application::Current().IsEditor()) return;
  VantorFakeBannerEditorAdsCanvas::CreateInstance();
  VantorFakeFSEditorAdsCanvas::CreateInstance();
}

}  // namespace Vantor::AppSDK::Services::Ads
