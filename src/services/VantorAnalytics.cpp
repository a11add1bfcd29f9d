/*
 * Turns level starts and ends into QuillaWrapper calls; the bodies of the other reports are empty,
 * so calling them has no effect.
 */
#include "services/VantorAnalytics.h"

#include "engine/platform/PlayerPrefs.h"
#include "services/QuillaWrapper.h"

namespace Vantor::AppSDK::Services {

std::string VantorAnalytics::LevelString(int level) { return "Level " + std::to_string(level); }

void VantorAnalytics::StartLevel(int level, const LevelInfo& levelInfo) {
  QuillaWrapper::OnGameStarted(LevelString(level));
}

void VantorAnalytics::EndLevel(int level, int score, int time, int progress, LevelResult levelResult,
                               const LevelInfo& levelInfo, const std::string& reason) {
  // Every result other than win goes out as false; level 3 is sent as "Level 3", the same text its
  // start carried.
  QuillaWrapper::OnGameFinished(levelResult == LevelResult::win, score, LevelString(level));
}

bool VantorAnalytics::IsFirstLaunch() {
  // Tests only that the keys exist, whatever their values, and writes neither.
  if (engine::PlayerPrefs::HasKey("clevel")) return false;
  return !engine::PlayerPrefs::HasKey(PLAYER_COHORT_SENDED);
}

void VantorAnalytics::SendPlayerCohortToAnalytics() {}
void VantorAnalytics::SendToAnalytics(const std::string& cohort) {}
void VantorAnalytics::AcceptGDPR() {}
void VantorAnalytics::WithdrawGDPR() {}
void VantorAnalytics::AdShow(Ads::AdsType adsType, Ads::AdsPlacement placement, const std::string& adsSdk) {}
void VantorAnalytics::SkinUnlock(const SkinInfo& skinInfo) {}

}  // namespace Vantor::AppSDK::Services
