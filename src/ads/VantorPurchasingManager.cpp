#include "ads/VantorPurchasingManager.h"

#include "core/SdkLogger.h"
#include "engine/object/Runtime.h"

namespace Vantor::AppSDK::Purchasing {

namespace {
constexpr const char* kNoStore = "no in-app store is connected in this build";
// One literal, not a concatenation: GCC 12 sees a false out-of-bounds copy in
// std::string("...") + kNoStore when the call is inlined into a unity batch.
constexpr const char* kNoStoreLine = "VantorPurchasingManager: no in-app store is connected in this build";

struct PurchasingState {
  engine::Event<std::string, std::string> failed;
};
PurchasingState& PurchasingStatics() { return engine::Runtime::Current().Statics<PurchasingState>(); }

void Refuse(const std::string& what, const std::string& productId) {
  Core::SdkLogger::Warning("VantorPurchasingManager: " + what + " cannot complete: " + kNoStore);
  PurchasingStatics().failed.Invoke(productId, kNoStore);
}
}  // namespace

void VantorPurchasingManager::Initialize() { Core::SdkLogger::Info(kNoStoreLine); }

void VantorPurchasingManager::BuyProduct(const std::string& productId) { Refuse("purchase of " + productId, productId); }

void VantorPurchasingManager::RestorePurchases() { Refuse("restore of purchases", ""); }

// The store would be told that the purchase was delivered; without one there is nobody to tell.
void VantorPurchasingManager::OnProductPurchasedSuccessfull(const std::string& productId) {}

bool VantorPurchasingManager::StoreConnected() { return false; }

engine::Event<std::string, std::string>& VantorPurchasingManager::OnPurchaseFailed() { return PurchasingStatics().failed; }

}  // namespace Vantor::AppSDK::Purchasing
