#pragma once
// The door to the platform's in-app store. This build has no store binding, so no
// purchase or restore ever completes here; instead of leaving the caller waiting,
// every attempt is refused at once through OnPurchaseFailed (and logged), so the
// GUI can take its loader down. A store binding reports success by calling the
// GUI's purchase-complete operation with the product id.
#include <string>

#include "engine/events/Event.h"

namespace Vantor::AppSDK::Purchasing {

class VantorPurchasingManager {
 public:
  static constexpr const char* NO_ADS_PRODUCT_ID = "com.vantor.base.noads";

  /// Starts the store connection. Logs that no store is connected in this build.
  static void Initialize();
  /// Starts a purchase; without a store, OnPurchaseFailed carries the id and the reason.
  static void BuyProduct(const std::string& productId);
  /// Asks the store to restore earlier purchases; without a store, OnPurchaseFailed carries "" and the reason.
  static void RestorePurchases();
  /// Told by the GUI after a purchase has been applied; nothing to tell without a store.
  static void OnProductPurchasedSuccessfull(const std::string& productId);

  /// False in this build: no store is connected.
  static bool StoreConnected();

  /// Raised with (product id, reason) when a purchase or restore cannot complete.
  static engine::Event<std::string, std::string>& OnPurchaseFailed();
};

}  // namespace Vantor::AppSDK::Purchasing
