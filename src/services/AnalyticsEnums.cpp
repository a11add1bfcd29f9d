#include "services/AnalyticsEnums.h"

#include <array>

#include "engine/reflect/EnumNames.h"
#include "engine/reflect/TypeBuilder.h"

namespace Vantor::AppSDK::Services {

namespace {



constexpr std::array<const char*, 3> kLevelResult{"win", "lose", "leave"};
constexpr std::array<const char*, 2> kSkinGetting{"random", "specific"};
constexpr std::array<const char*, 3> kSkinRarity{"common", "rare", "epic"};
constexpr std::array<const char*, 1> kSkinType{"character"};
constexpr std::array<const char*, 3> kCurrency{"currency", "ads", "achievement"};
constexpr std::array<const char*, 2> kAbTestAction{"add", "remove"};

}  // namespace

std::string ToString(LevelResult value) { return engine::NameIn(kLevelResult, value); }
std::string ToString(SkinGettingType value) { return engine::NameIn(kSkinGetting, value); }
std::string ToString(SkinRarityType value) { return engine::NameIn(kSkinRarity, value); }
std::string ToString(SkinType value) { return engine::NameIn(kSkinType, value); }
std::string ToString(CurrencyType value) { return engine::NameIn(kCurrency, value); }
std::string ToString(AbTestActionType value) { return engine::NameIn(kAbTestAction, value); }

void RegisterAnalyticsEnums() {
  engine::RegisterEnumNames<LevelResult>("LevelResult", kLevelResult);
  engine::RegisterEnumNames<SkinGettingType>("SkinGettingType", kSkinGetting);
  engine::RegisterEnumNames<SkinRarityType>("SkinRarityType", kSkinRarity);
  engine::RegisterEnumNames<SkinType>("SkinType", kSkinType);
  engine::RegisterEnumNames<CurrencyType>("CurrencyType", kCurrency);
  engine::RegisterEnumNames<AbTestActionType>("AbTestActionType", kAbTestAction);
}

}  // namespace Vantor::AppSDK::Services
