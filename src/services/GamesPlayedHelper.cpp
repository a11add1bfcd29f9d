/*
 * Counts games across runs: the number is loaded from PlayerPrefs into the Runtime's statics when
 * first needed, and each increment updates the memory copy and the stored key together.
 */
#include "services/GamesPlayedHelper.h"

#include <climits>
#include <optional>

#include "engine/object/Runtime.h"
#include "engine/platform/PlayerPrefs.h"

namespace Vantor::AppSDK::Services {

namespace {
struct GamesPlayedState {
  // Empty means not read yet, which a plain 0 could not tell from a stored 0.
  std::optional<int> _gamesPlayerCount;
};
GamesPlayedState& GamesPlayedStatics() { return engine::Runtime::Current().Statics<GamesPlayedState>(); }
}  // namespace

void GamesPlayedHelper::ReadData() { GamesPlayedStatics()._gamesPlayerCount = engine::PlayerPrefs::GetInt(GAMES_PLAYED_COUNT_KEY, 0); }

int GamesPlayedHelper::IncrementGamesPlayedCount() {
  GamesPlayedState& s = GamesPlayedStatics();
  // ReadData always fills the optional, so the dereferences below are valid.
  if (!s._gamesPlayerCount) ReadData();
  // The count stops at the largest int rather than wrapping to a negative one.
  int count = *s._gamesPlayerCount == INT_MAX ? INT_MAX : *s._gamesPlayerCount + 1;
  s._gamesPlayerCount = count;
  engine::PlayerPrefs::SetInt(GAMES_PLAYED_COUNT_KEY, count);
  return count;
}

}  // namespace Vantor::AppSDK::Services
