/*
 * Chooses the run's cohort and answers questions about it from state kept with the current
 * Runtime. Initialization copies the settings' list, takes the first cohort as the default, then
 * lets a stored name or, if none is stored, the remote answer replace it. The getters all go
 * through ActiveCohort, so they give their empty answers until initialization has run.
 */
#include "services/VantorAbTestManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/SdkLogger.h"
#include "engine/object/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "services/GameAnalyticsSDKService.h"

namespace Vantor::AppSDK {

using Casual::SDK::CohortData;
using Core::SdkLogger;

namespace {

struct AbTestState {
  std::vector<CohortData> _cohorts;
  // Parallel to _cohorts: the same position means the same cohort, which lets Find's result index
  // both lists.
  std::vector<std::string> _cohortsNames;
  std::string _runningCohort;
  int active = -1;  // position in _cohorts
};

AbTestState& AbTestStatics() { return engine::Runtime::Current().Statics<AbTestState>(); }

// Exact, case-sensitive, first match; -1 when absent.
int Find(const AbTestState& s, const std::string& name) {
  auto it = std::find(s._cohortsNames.begin(), s._cohortsNames.end(), name);
  return it == s._cohortsNames.end() ? -1 : static_cast<int>(it - s._cohortsNames.begin());
}

}  // namespace

std::string VantorAbTestManager::InitializeCohorts_RemoteGenerating(const std::vector<CohortData>& settingsCohorts) {
  AbTestState& s = AbTestStatics();
  // Replaces the list ActiveCohort points into, so pointers taken before a repeated call must not
  // be used afterwards.
  s._cohorts = settingsCohorts;
  s._cohortsNames.clear();
  for (const CohortData& c : s._cohorts) s._cohortsNames.push_back(c.CohortName);
  if (s._cohorts.empty()) {
    s.active = -1;
    s._runningCohort.clear();
    engine::Log::Error("VantorAbTestManager: the settings list no cohort; no configuration can be chosen");
    return {};
  }
  const std::string& first = s._cohortsNames[0];
  // The default is set up front, so the branches below that find no match can simply leave
  // `active` at 0.
  s._runningCohort = first;
  s.active = 0;

  // A stored key decides the branch even if its name is unknown; the remote configuration is asked
  // only when there is no key.
  if (PlayerInCohort()) {
    s._runningCohort = engine::PlayerPrefs::GetString(COHORT_KEY);
    SdkLogger::Info("In save cohort -> " + s._runningCohort);
    int i = Find(s, s._runningCohort);
    if (i < 0) {
      // The stored name stays in _runningCohort and in the store. With cohorts A and B and a
      // stored "C", the method returns "C" while ActiveCohort is A.
      SdkLogger::Warning("Saved cohort not contains in settings. Run default cohort-> " + first + " without saving");
    } else {
      s.active = i;
      SdkLogger::Info("Player already in cohort -> " + s._cohortsNames[static_cast<size_t>(i)]);
    }
  } else {
    SdkLogger::Info("Cohort not setup. Try get cohort for player");
    std::string answer = Services::GameAnalyticsSDKService::GetRemoteConfigsValueAsString(COHORT_KEY,
                                                                                         UNDEFINED_REMOTE_COHORT);
    // The key's default value was passed in the request, so getting it back means that no remote
    // answer exists.
    if (answer == UNDEFINED_REMOTE_COHORT) {
      SdkLogger::Warning("Cohort not received from GA. Run default cohort-> " + first + " without saving");
    } else {
      SdkLogger::Info("Received cohort from GA " + answer);
      s._runningCohort = answer;
      int i = Find(s, answer);
      if (i < 0) {
        SdkLogger::Warning("Received cohort not contains in settings. Run default cohort-> " + first +
                           " without saving");
      } else {
        s.active = i;
        // Only a name found in the settings is stored, so an unknown answer does not bind the
        // player and the next run asks again.
        engine::PlayerPrefs::SetString(COHORT_KEY, answer);
        SdkLogger::Info("Cohort was received from GA and saved. Run cohort-> " + answer);
      }
    }
  }

  // The list is not empty here and `active` is 0 or a found position, so the index is valid.
  const CohortData& active = s._cohorts[static_cast<size_t>(s.active)];
  engine::Log::Info(fmt::format("Active Cohort -> {} - {}", active.CohortIndex, active.CohortName));
  return s._runningCohort;
}

const CohortData* VantorAbTestManager::ActiveCohort() {
  AbTestState& s = AbTestStatics();
  return s.active < 0 ? nullptr : &s._cohorts[static_cast<size_t>(s.active)];
}

bool VantorAbTestManager::PlayerInCohort() { return engine::PlayerPrefs::HasKey(COHORT_KEY); }

std::string VantorAbTestManager::GetActiveCohortName() {
  const CohortData* c = ActiveCohort();
  return c ? c->CohortName : std::string();
}

int VantorAbTestManager::GetActiveCohortIndex() {
  const CohortData* c = ActiveCohort();
  // This is the CohortIndex from the settings data, which need not equal the position in the list.
  return c ? c->CohortIndex : -1;
}

}  // namespace Vantor::AppSDK
