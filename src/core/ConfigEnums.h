#pragma once
// The enumerations of a cohort's configuration, stored as 32-bit integers and
// named in data by their value names.
#include <cstdint>

namespace Vantor::Casual::SDK {

/// Which counters the HUD shows; the prize machine needs CoinsAndKeys.
enum class CurrencyTypeEnum : int32_t { NoCurrency = 0, Coins = 1, CoinsAndKeys = 2 };

/// The ad group of the win screen.
enum class WinAdsMechanicType : int32_t { None = 0, CoinsMultiply = 1, Accumulation = 2, BothMechanics = 3 };

/// What the rewarded ad of the lose screen offers.
enum class LoseAdsMechanicType : int32_t { None = 0, Skip = 1, Revive = 2 };

/// The level progress display.
enum class ProgressTypeEnum : int32_t { None = 0, ProgressBar = 1, Semaphore = 2 };

/// Registers the names above with the type registry (idempotent).
void RegisterConfigEnums();

}  // namespace Vantor::Casual::SDK
