/*
 * Builds the parameter maps for a level's start and finish from one record. The finish map extends
 * the start map, so a field added to GetStartFields appears in both.
 */
#include "services/LevelInfo.h"

namespace Vantor::AppSDK::Services {

Core::ObjectMap LevelInfo::GetStartFields() const {
  Core::ObjectMap map{
      {"level_number", LevelNumber},
      {"level_name", LevelName},
      {"level_count", LevelCount},
      {"param_current_level", CurrentLevel},
  };
  // The map holds one of the two keys, not both: LevelRandom false with LevelLoop 2 gives
  // "level_loop" 2.
  if (LevelRandom) map.Set("level_random", true);
  else map.Set("level_loop", LevelLoop);
  return map;
}

Core::ObjectMap LevelInfo::GetFinishFields() const {
  Core::ObjectMap map = GetStartFields();
  // Without RevivesEnabled the key is absent, rather than present with 0.
  if (RevivesEnabled) map.Set("continue", LevelContinue);
  return map;
}

void LevelInfo::Describe(engine::TypeBuilder<LevelInfo>& t) {
  t.Field("LevelNumber", &LevelInfo::LevelNumber);
  t.Field("LevelName", &LevelInfo::LevelName);
  t.Field("LevelCount", &LevelInfo::LevelCount);
  t.Field("LevelLoop", &LevelInfo::LevelLoop);
  t.Field("LevelRandom", &LevelInfo::LevelRandom);
  t.Field("RevivesEnabled", &LevelInfo::RevivesEnabled);
  t.Field("LevelContinue", &LevelInfo::LevelContinue);
  t.Field("CurrentLevel", &LevelInfo::CurrentLevel);
}

}  // namespace Vantor::AppSDK::Services
