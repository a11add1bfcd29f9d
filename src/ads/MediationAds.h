#pragma once
// Starts the three ad provider adapters for the run over their simulated mediation
// SDKs and registers them with the ads facade. Which one serves is the cohort's
// CurrentAdsProvider (or `--ads`); the others stay idle apart from their loads.
// In the editor (`--editor`) ads wait for the fake canvas's close button.
namespace Vantor::AppSDK {
class VantorSettings;
}

namespace Vantor::AppSDK::Services::Ads {

/// Once per run; later calls do nothing.
void StartMediationAds(const VantorSettings& settings);

}  // namespace Vantor::AppSDK::Services::Ads
