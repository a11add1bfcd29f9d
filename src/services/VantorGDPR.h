#pragma once
// Consent to data processing. VantorGDPR holds the player's decision, stored in the
// key-value store under CONSENT_KEY (1 given, 0 withdrawn; absent: not asked yet), so
// a withdrawal outlives the run: the next start hands the ad providers the stored
// decision. Applicability is the settings' GdprEnabled.
//
// VantorGDPRCanvas is the consent screen: an accept toggle (the OK button is live only
// while it is ticked), OK records consent and closes, a link opens the privacy page.
#include <functional>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace Vantor::AppSDK {

class VantorGDPR {
 public:
  static constexpr const char* CONSENT_KEY = "gdpr_consent";

  /// Tells `callback` whether consent rules apply (the settings' GdprEnabled).
  static void RequestGdprApplicability(std::function<void(bool)> callback);
  /// Shows the consent screen when the rules apply and no decision is stored.
  static void CheckGDPR();
  /// Hides the banner, stores the withdrawal and tells the ad providers.
  static void WithdrawConsent();
  /// Stores consent given and tells the ad providers.
  static void GiveConsent();
  static bool ConsentDecided();
  static bool HasConsent();
  /// Hands the stored decision to the ad providers (services start-up).
  static void ApplyStoredConsent();
};

class VantorGDPRCanvas : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<VantorGDPRCanvas>& t);

  engine::Ref<engine::GameObject> _screen;  // shown and hidden by ShowHide
  engine::Ref<engine::GameObject> _acceptedState;
  engine::Ref<engine::Button> _acceptBtn;
  engine::Ref<engine::UiImage> _acceptInactiveImg;
  engine::Ref<engine::Button> _okBtn;
  engine::Ref<engine::UiImage> _okInactiveImg;
  engine::Ref<engine::Text> _gdprTitleText;
  engine::Ref<engine::Text> _gdprUpperText;
  bool _isAccepted = false;

  static VantorGDPRCanvas* Current();

  void Start() override;
  void AcceptClick_GUIAction();
  void Accept(bool accept);
  void OKClick_GUIAction();
  void OpenUrl_GUIAction();
  void ShowHide(bool show);
};

}  // namespace Vantor::AppSDK
