#pragma once
// The analytics vocabulary. Stored as 32-bit integers; the text form of a value
// is its name as written here, and that text goes into the parameter maps.
#include <cstdint>
#include <string>

namespace Vantor::AppSDK::Services {

enum class LevelResult : int32_t { win = 0, lose = 1, leave = 2 };
enum class SkinGettingType : int32_t { random = 0, specific = 1 };
enum class SkinRarityType : int32_t { common = 0, rare = 1, epic = 2 };
enum class SkinType : int32_t { character = 0 };
enum class CurrencyType : int32_t { currency = 0, ads = 1, achievement = 2 };
enum class AbTestActionType : int32_t { add = 0, remove = 1 };

// Text forms; a value outside its enumeration gives its number.
std::string ToString(LevelResult value);
std::string ToString(SkinGettingType value);
std::string ToString(SkinRarityType value);
std::string ToString(SkinType value);
std::string ToString(CurrencyType value);
std::string ToString(AbTestActionType value);

/// Registers the names above, so data may name the values.
void RegisterAnalyticsEnums();

}  // namespace Vantor::AppSDK::Services
