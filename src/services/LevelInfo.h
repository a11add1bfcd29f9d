#pragma once
// The analytics description of one instantiated level, owned by the game manager
// and refreshed at each level start.
#include <string>

#include "core/ObjectMap.h"
#include "engine/reflect/TypeBuilder.h"

namespace Vantor::AppSDK::Services {

struct LevelInfo {
  int LevelNumber = 0;        // position in the level list plus 1
  std::string LevelName;      // the level's template name
  int LevelCount = 0;         // games-played count at this level's start
  int LevelLoop = 0;          // pass through the level list, from 1
  bool LevelRandom = false;   // picked at random (the game always sets false)
  bool RevivesEnabled = false;  // a revive was granted in this level
  int LevelContinue = 0;      // revives granted
  int CurrentLevel = 0;       // the player's running level number

  /// "level_number", "level_name", "level_count", "param_current_level", then
  /// "level_random" → true when LevelRandom, else "level_loop".
  Core::ObjectMap GetStartFields() const;
  /// The start fields, then "continue" → LevelContinue when RevivesEnabled.
  Core::ObjectMap GetFinishFields() const;

  static void Describe(engine::TypeBuilder<LevelInfo>& t);
};

}  // namespace Vantor::AppSDK::Services
