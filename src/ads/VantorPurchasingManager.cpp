#include "ads/VantorPurchasingManager.h"

#include "core/SdkLogger.h"
#include "engine/object/Runtime.h"

namespace Vantor::AppSDK::Purchasing {

namespace {
constexpr const char* kNoStore = "no in-app store is connected in this build";

struct State {
  engine::Event<std::string, std::string> failed;
};
State& S() { return engine::Runtime::Current().Statics<State>(); }

void Refuse(const std::string& what, const std::string& productId) {
  Core::SdkLogger::Warning("VantorPurchasingManager: " + what + " cannot complete: " + kNoStore);
  S().failed.Invoke(productId, kNoStore);
}
}  // namespace

void VantorPurchasingManager::Initialize() { Core::SdkLogger::Info(std::string("VantorPurchasingManager: ") + kNoStore); }

void VantorPurchasingManager::BuyProduct(const std::string& productId) { Refuse("purchase of " + productId, productId); }

void VantorPurchasingManager::RestorePurchases() { Refuse("restore of purchases", ""); }

// The store would be told that the purchase was delivered; without one there is nobody to tell.
void VantorPurchasingManager::OnProductPurchasedSuccessfull(const std::string& productId) {}

bool VantorPurchasingManager::StoreConnected() { return false; }

engine::Event<std::string, std::string>& VantorPurchasingManager::OnPurchaseFailed() { return S().failed; }

}  // namespace Vantor::AppSDK::Purchasing
