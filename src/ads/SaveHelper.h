#pragma once
// The no-ads purchase flag in the saved-progress store. Written once when the
// product is bought or restored, never cleared by the game.
#include <string>

namespace Vantor::Casual::SDK {

class SaveHelper {
 public:
  static constexpr const char* NO_ADS_SAVE = "noads";

  /// Stores 1 under "noads"; committed before it returns.
  static void SaveNoAds();
  /// True only when "noads" holds the integer 1.
  static bool isNoAdsPurchased();
};

}  // namespace Vantor::Casual::SDK
