#pragma once
// The persistent count of levels started since install, kept in memory after the
// first read and written through on every increment.
namespace Vantor::AppSDK::Services {

class GamesPlayedHelper {
 public:
  static constexpr const char* GAMES_PLAYED_COUNT_KEY = "games_played";

  /// Reads "games_played" (0 when absent) into memory.
  static void ReadData();
  /// Reads once if needed, adds 1, stores and returns the new count (1 on the first start).
  static int IncrementGamesPlayedCount();
};

}  // namespace Vantor::AppSDK::Services
