/*
 * Turns the analytics enumerations into text and registers the same names with the engine's type
 * registry. One name table per enumeration feeds both NameIn and Register, so a value's text form
 * and its registered name come from the same place.
 */
#include "services/AnalyticsEnums.h"

#include <array>

#include "engine/reflect/TypeBuilder.h"

namespace Vantor::AppSDK::Services {

namespace {

template <class E, size_t N>
std::string NameIn(const std::array<const char*, N>& names, E value) {
  auto n = static_cast<int32_t>(value);
  // The sign is tested before the cast to size_t, which would turn a negative number into a huge
  // index. A value past the table, such as 3 for LevelResult, gives "3".
  if (n >= 0 && static_cast<size_t>(n) < N) return names[static_cast<size_t>(n)];
  return std::to_string(n);
}

template <class E, size_t N>
void Register(const char* typeName, const std::array<const char*, N>& names) {
  engine::EnumInfo& info = engine::TypeRegistry::Instance().AddEnum(typeid(E), typeName);
  // An entry that already holds values is left as it is, so its names are not appended twice.
  if (!info.values.empty()) return;
  for (size_t i = 0; i < N; ++i) info.values.emplace_back(names[i], static_cast<int64_t>(i));
}

// Position in these tables is the enumerator's integer value: "leave" is at 2 because
// LevelResult::leave is 2. A new enumerator needs its name at the matching position.
constexpr std::array<const char*, 3> kLevelResult{"win", "lose", "leave"};
constexpr std::array<const char*, 2> kSkinGetting{"random", "specific"};
constexpr std::array<const char*, 3> kSkinRarity{"common", "rare", "epic"};
constexpr std::array<const char*, 1> kSkinType{"character"};
constexpr std::array<const char*, 3> kCurrency{"currency", "ads", "achievement"};
constexpr std::array<const char*, 2> kAbTestAction{"add", "remove"};

}  // namespace

std::string ToString(LevelResult value) { return NameIn(kLevelResult, value); }
std::string ToString(SkinGettingType value) { return NameIn(kSkinGetting, value); }
std::string ToString(SkinRarityType value) { return NameIn(kSkinRarity, value); }
std::string ToString(SkinType value) { return NameIn(kSkinType, value); }
std::string ToString(CurrencyType value) { return NameIn(kCurrency, value); }
std::string ToString(AbTestActionType value) { return NameIn(kAbTestAction, value); }

void RegisterAnalyticsEnums() {
  Register<LevelResult>("LevelResult", kLevelResult);
  Register<SkinGettingType>("SkinGettingType", kSkinGetting);
  Register<SkinRarityType>("SkinRarityType", kSkinRarity);
  Register<SkinType>("SkinType", kSkinType);
  Register<CurrencyType>("CurrencyType", kCurrency);
  Register<AbTestActionType>("AbTestActionType", kAbTestAction);
}

}  // namespace Vantor::AppSDK::Services
