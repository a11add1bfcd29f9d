/*
 * Gives the configuration enumerations their names in data, so a record can write "CoinsAndKeys"
 * where the code holds 2. Each list pairs all enumerators of its type with their names; one added
 * to the header needs its pair here too, or data cannot name it.
 */
#include "core/ConfigEnums.h"

#include "engine/reflect/TypeBuilder.h"

namespace Vantor::Casual::SDK {

void RegisterConfigEnums() {
  using engine::RegisterEnum;
  RegisterEnum<CurrencyTypeEnum>("CurrencyTypeEnum", {{"NoCurrency", CurrencyTypeEnum::NoCurrency},
                                                      {"Coins", CurrencyTypeEnum::Coins},
                                                      {"CoinsAndKeys", CurrencyTypeEnum::CoinsAndKeys}});
  // BothMechanics is a value of its own, 3, and not a list of two names, so data picks the pair
  // with one word.
  RegisterEnum<WinAdsMechanicType>("WinAdsMechanicType", {{"None", WinAdsMechanicType::None},
                                                          {"CoinsMultiply", WinAdsMechanicType::CoinsMultiply},
                                                          {"Accumulation", WinAdsMechanicType::Accumulation},
                                                          {"BothMechanics", WinAdsMechanicType::BothMechanics}});
  RegisterEnum<LoseAdsMechanicType>("LoseAdsMechanicType", {{"None", LoseAdsMechanicType::None},
                                                            {"Skip", LoseAdsMechanicType::Skip},
                                                            {"Revive", LoseAdsMechanicType::Revive}});
  RegisterEnum<ProgressTypeEnum>("ProgressTypeEnum", {{"None", ProgressTypeEnum::None},
                                                      {"ProgressBar", ProgressTypeEnum::ProgressBar},
                                                      {"Semaphore", ProgressTypeEnum::Semaphore}});
}

}  // namespace Vantor::Casual::SDK
