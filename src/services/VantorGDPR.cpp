/*
 * Stores the player's consent decision, passes it to the two ad providers and runs the screen that
 * asks for it. The canvas registers itself in Start and then calls CheckGDPR, which shows it if a
 * decision is still needed. The tick goes through Accept to the widgets, and OK leads to
 * GiveConsent, which writes the key and informs the providers. The decision lives in PlayerPrefs,
 * while the current canvas sits in the Runtime's statics, where the static methods can reach it.
 */
#include "services/VantorGDPR.h"

#include "ads/IronSourceAdsManager.h"
#include "ads/MopubAdsManager.h"
#include "ads/VantorAdsManager.h"
#include "core/SdkLogger.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "services/VantorSettings.h"

namespace Vantor::AppSDK {

namespace {

// Null when the runtime has no assets or no such asset, so each caller tests the result before
// reading it.
const VantorSettings* Settings() {
  engine::Runtime& rt = engine::Runtime::Current();
  if (!rt.HasAssets() || !rt.Assets().Exists("VantorSettings")) return nullptr;
  return rt.Assets().Load<VantorSettings>("VantorSettings");
}

void TellProviders(bool consent) {
  Services::Ads::IronSourceAdsManager::SetConsent(consent);
  Services::Ads::MoPubService::SetConsent(consent);
}

struct CanvasSlot {
  engine::Ref<VantorGDPRCanvas> canvas;
};

}  // namespace

void VantorGDPR::RequestGdprApplicability(std::function<void(bool)> callback) {
  const VantorSettings* s = Settings();
  // Missing settings count as rules that do not apply, and the answer is given before this method
  // returns.
  if (callback) callback(s && s->GdprEnabled);
}

void VantorGDPR::CheckGDPR() {
  const VantorSettings* s = Settings();
  if (!s || !s->GdprEnabled || ConsentDecided()) return;
  if (VantorGDPRCanvas* canvas = VantorGDPRCanvas::Current()) canvas->ShowHide(true);
}

void VantorGDPR::WithdrawConsent() {
  Services::Ads::VantorAdsManager::HideBanner();
  // Storing 0 instead of removing the key keeps ConsentDecided true, so CheckGDPR does not ask
  // again after a withdrawal.
  engine::PlayerPrefs::SetInt(CONSENT_KEY, 0);
  TellProviders(false);
  Core::SdkLogger::Info("Consent withdrawn");
}

void VantorGDPR::GiveConsent() {
  engine::PlayerPrefs::SetInt(CONSENT_KEY, 1);
  TellProviders(true);
}

bool VantorGDPR::ConsentDecided() { return engine::PlayerPrefs::HasKey(CONSENT_KEY); }
// An absent key reads as 0 here, the same as a withdrawal; ConsentDecided tells the two apart.
bool VantorGDPR::HasConsent() { return engine::PlayerPrefs::GetInt(CONSENT_KEY, 0) == 1; }

void VantorGDPR::ApplyStoredConsent() {
  if (ConsentDecided()) TellProviders(HasConsent());
}

void VantorGDPRCanvas::Describe(engine::TypeBuilder<VantorGDPRCanvas>& t) {
  t.Base<engine::Behaviour>();
  t.Field("_screen", &VantorGDPRCanvas::_screen);
  t.Field("_acceptedState", &VantorGDPRCanvas::_acceptedState);
  t.Field("_acceptBtn", &VantorGDPRCanvas::_acceptBtn);
  t.Field("_acceptInactiveImg", &VantorGDPRCanvas::_acceptInactiveImg);
  t.Field("_okBtn", &VantorGDPRCanvas::_okBtn);
  t.Field("_okInactiveImg", &VantorGDPRCanvas::_okInactiveImg);
  t.Field("_gdprTitleText", &VantorGDPRCanvas::_gdprTitleText);
  t.Field("_gdprUpperText", &VantorGDPRCanvas::_gdprUpperText);
  t.Method("AcceptClick_GUIAction", &VantorGDPRCanvas::AcceptClick_GUIAction);
  t.Method("OKClick_GUIAction", &VantorGDPRCanvas::OKClick_GUIAction);
  t.Method("OpenUrl_GUIAction", &VantorGDPRCanvas::OpenUrl_GUIAction);
  t.Method("ShowHide", &VantorGDPRCanvas::ShowHide);
}

VantorGDPRCanvas* VantorGDPRCanvas::Current() {
  CanvasSlot& slot = engine::Runtime::Current().Statics<CanvasSlot>();
  // The search runs only while the slot holds no canvas; it may find none, so callers check for
  // null.
  if (!slot.canvas) slot.canvas = engine::Ref<VantorGDPRCanvas>(engine::FindObjectOfType<VantorGDPRCanvas>(true));
  return slot.canvas.Get();
}

void VantorGDPRCanvas::Start() {
  // Registered before CheckGDPR runs, so that Current() returns this canvas without a search.
  engine::Runtime::Current().Statics<CanvasSlot>().canvas = engine::Ref<VantorGDPRCanvas>(this);
  // Brings the widgets into line with the flag before CheckGDPR can show the screen.
  Accept(_isAccepted);
  VantorGDPR::CheckGDPR();  // asking once the screen exists; the GUI asks again as it shows
}

void VantorGDPRCanvas::AcceptClick_GUIAction() {
  _isAccepted = !_isAccepted;
  Accept(_isAccepted);
}

void VantorGDPRCanvas::Accept(bool accept) {
  if (engine::UiImage* img = _acceptInactiveImg.Get()) img->gameObject().SetActive(accept);
  if (engine::UiImage* img = _okInactiveImg.Get()) img->gameObject().SetActive(!accept);
  if (engine::GameObject* state = _acceptedState.Get()) state->SetActive(accept);
  if (engine::Button* ok = _okBtn.Get()) ok->interactable = accept;
}

void VantorGDPRCanvas::OKClick_GUIAction() {
  if (!_isAccepted) return;  // the button is not live without the tick
  VantorGDPR::GiveConsent();
  ShowHide(false);
}

void VantorGDPRCanvas::OpenUrl_GUIAction() {
  const VantorSettings* s = Settings();
  if (s) engine::Application::Current().OpenURL(s->PrivacyURL);
}

void VantorGDPRCanvas::ShowHide(bool show) {
  if (engine::GameObject* screen = _screen.Get()) screen->SetActive(show);
}

}  // namespace Vantor::AppSDK
