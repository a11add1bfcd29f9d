#pragma once
// The single entry through which the game reports to analytics. Level starts and
// ends go to the publisher's light kit (QuillaWrapper); the other reports are
// accepted and go nowhere, because no other analytics service is connected in
// this build. Keeps no state of its own.
#include <string>

#include "ads/AdsEnums.h"
#include "services/AnalyticsEnums.h"
#include "services/LevelInfo.h"
#include "services/SkinInfo.h"

namespace Vantor::AppSDK::Services {

class VantorAnalytics {
 public:
  static constexpr const char* PLAYER_COHORT_SENDED = "PLAYER_COHORT_SENDED";

  /// The text both the start and the end of a level carry: "Level {level}".
  static std::string LevelString(int level);

  /// Reports a level start ("Level {level}") to the light kit. `levelInfo` is not sent.
  static void StartLevel(int level, const LevelInfo& levelInfo);
  /// Reports a level end: complete only for `win`, the score and "Level {level}".
  /// `time`, `progress`, `levelInfo` and `reason` are not sent.
  static void EndLevel(int level, int score, int time, int progress, LevelResult levelResult,
                       const LevelInfo& levelInfo, const std::string& reason);

  /// False when the store holds "clevel"; else true when it does not hold "PLAYER_COHORT_SENDED".
  static bool IsFirstLaunch();

  // Reports for services that are not connected in this build: accepted, sent nowhere.
  static void SendPlayerCohortToAnalytics();
  static void SendToAnalytics(const std::string& cohort);
  static void AcceptGDPR();
  static void WithdrawGDPR();
  static void AdShow(Ads::AdsType adsType, Ads::AdsPlacement placement, const std::string& adsSdk);
  static void SkinUnlock(const SkinInfo& skinInfo);
};

}  // namespace Vantor::AppSDK::Services
