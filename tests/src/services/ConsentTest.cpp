/*
 * Checks that a consent decision survives a restart and reaches the ad provider, and that the
 * consent screen accepts OK after its tick is set. The screen test calls the button handlers
 * directly on a canvas made from the shipped template.
 */
#include <gtest/gtest.h>

#include "ads/IronSourceAdsManager.h"
#include "ads/MediationAds.h"
#include "ads/SaveHelper.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/ui/UiSystem.h"
#include "services/VantorGDPR.h"
#include "services/VantorSettings.h"
#include "src/services/ServicesTestSupport.h"

namespace {

using namespace Vantor::AppSDK;

TEST(ConsentTest, AWithdrawalIsKeptAcrossARestartAndReachesTheProviders) {
  palvo_test::TempDir data("consent");
  {
    palvo_test::TestRuntime t(palvo_test::OnData(data.path(), PALVO_ASSETS_DIR));
    EXPECT_FALSE(VantorGDPR::ConsentDecided());
    Vantor::Casual::SDK::SaveHelper::SaveNoAds();
    VantorGDPR::WithdrawConsent();  // the banner has nothing to hide; the withdrawal still counts
    EXPECT_FALSE(Services::Ads::IronSourceAdsManager::Consent());
  }
  palvo_test::TestRuntime t(palvo_test::OnData(data.path(), PALVO_ASSETS_DIR));
  EXPECT_TRUE(VantorGDPR::ConsentDecided());
  EXPECT_FALSE(VantorGDPR::HasConsent());
  // Set to the opposite first, so the false read below must come from the stored withdrawal that
  // StartMediationAds passes on, not from a leftover default.
  Services::Ads::IronSourceAdsManager::SetConsent(true);
  Services::Ads::StartMediationAds(*t.rt.Assets().Load<VantorSettings>("VantorSettings"));
  EXPECT_FALSE(Services::Ads::IronSourceAdsManager::Consent()) << "the next start hands on the stored withdrawal";
}

TEST(ConsentTest, TheAcceptToggleGatesOkAndTwoClicksGiveTheFirstLookBack) {
  palvo_test::TempDir data("consent_screen");
  palvo_test::TestRuntime t(palvo_test::OnData(data.path(), PALVO_ASSETS_DIR));
  engine::InstallUi(t.rt);
  t.rt.CreateScene("s", true);
  engine::GameObject* made = engine::Instantiate(*t.rt.Assets().LoadTemplate("templates/services/ConsentCanvas"));
  auto* canvas = made->GetComponent<VantorGDPRCanvas>();
  ASSERT_NE(canvas, nullptr);
  t.Frames(1);
  // The visible state as one value: OK enabled, its inactive image shown, the tick shown. This
  // lets the look after two clicks be compared with the first one as a whole.
  auto look = [&] {
    return std::tuple{canvas->_okBtn->interactable, canvas->_okInactiveImg->gameObject().activeSelf(),
                      canvas->_acceptedState->activeSelf()};
  };
  const auto first = look();
  EXPECT_EQ(first, std::tuple(false, true, false));
  // The handler is called although the button is not interactable, so the handler itself has to
  // check the tick.
  canvas->OKClick_GUIAction();
  EXPECT_FALSE(VantorGDPR::ConsentDecided()) << "OK does nothing before the tick";
  canvas->AcceptClick_GUIAction();
  EXPECT_EQ(look(), std::tuple(true, false, true));
  canvas->AcceptClick_GUIAction();
  EXPECT_EQ(look(), first);

  // The two clicks above left the tick off, so one more click sets it and OK can store the
  // consent.
  canvas->ShowHide(true);
  canvas->AcceptClick_GUIAction();
  canvas->OKClick_GUIAction();
  EXPECT_TRUE(VantorGDPR::HasConsent());
  EXPECT_FALSE(canvas->_screen->activeSelf());
}

}  // namespace
