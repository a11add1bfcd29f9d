/*
 * Checks how a player's cohort is chosen, stored and reported, and how the settings that list the
 * cohorts are validated. The two parameterised suites send table rows through one shared body: a
 * row gives the starting state, then the result, the stored value and the log lines that must
 * follow. The tests start a runtime over a temporary directory before they touch preferences or
 * managers, so two runtimes over one directory act as two launches of the same install. A remote
 * source, where one is wanted, is installed before the cohort initialisation that may ask it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/PlayerPrefs.h"
#include "services/GameAnalyticsSDKService.h"
#include "services/GooglePlayABTestManager.h"
#include "src/services/ServicesTestSupport.h"
#include "services/VantorAbTestManager.h"
#include "services/VantorSettings.h"

namespace {

using engine::LogLevel;
using engine::PlayerPrefs;
using Vantor::AppSDK::GooglePlayABTestManager;
using Vantor::AppSDK::VantorAbTestManager;
using Vantor::AppSDK::VantorSettings;
using Vantor::AppSDK::Services::GameAnalyticsSDKService;
using Vantor::Casual::SDK::CohortData;

// Numbers the cohorts in steps of ten: {"Control", "Test"} gives Control 0 and Test 10. A manager
// that reported the list position would answer 1 for Test and fail.
std::vector<CohortData> Cohorts(std::initializer_list<const char*> names) {
  std::vector<CohortData> out;
  int index = 0;
  for (const char* n : names) {
    CohortData c;
    c.CohortName = n;
    c.CohortIndex = index++ * 10;  // the reported number is not the list position
    out.push_back(c);
  }
  return out;
}

// One row of the choice table: the fields down to `remote` set the scene, the rest say what must
// be seen afterwards. In the optionals nullopt means absent, which is not the same as an empty
// string: an absent `stored` leaves the key unset, and an absent `storedAfter` demands that the
// key does not exist.
struct ChoiceCase {
  const char* name;
  std::optional<std::string> stored;  // "cohort" before the run
  bool remoteConnected;               // a remote source is installed
  std::optional<std::string> remote;  // its answer for "cohort"
  std::string active;
  std::optional<std::string> storedAfter;
  // The name as it was stored or received, even when it matches no cohort: RemoteUnknown returns
  // "Other" while Control is active.
  std::string returned;
  // Looked up one by one, so neither their order nor additional log lines matter.
  std::vector<std::pair<LogLevel, std::string>> logged;
  int remoteAsks;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class CohortChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(CohortChoiceTest, ChoosesKeepsAndLogs) {
  const ChoiceCase& c = GetParam();
  palvo_test::TempDir dir("cohort");
  palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
  // With nullopt nothing is written, so the manager meets a first run and not an empty name.
  if (c.stored) PlayerPrefs::SetString("cohort", *c.stored);
  int asks = 0;
  // The source counts its calls and checks the key it is asked for, which lets a row prove that a
  // stored cohort is used without a remote request.
  if (c.remoteConnected)
    GameAnalyticsSDKService::SetRemoteConfigSource([&](const std::string& key) -> std::optional<std::string> {
      ++asks;
      EXPECT_EQ(key, "cohort");
      return c.remote;
    });

  std::string returned = VantorAbTestManager::InitializeCohorts_RemoteGenerating(Cohorts({"Control", "Test"}));

  EXPECT_EQ(returned, c.returned);
  // The fallback rows must leave a cohort active too, so a null here is fatal before name and
  // index are compared.
  ASSERT_NE(VantorAbTestManager::ActiveCohort(), nullptr);
  EXPECT_EQ(VantorAbTestManager::GetActiveCohortName(), c.active);
  EXPECT_EQ(VantorAbTestManager::GetActiveCohortIndex(), c.active == "Test" ? 10 : 0);
  // A fallback that saved its default would be caught here: RemoteHasNoValue runs Control, yet the
  // key must still be absent.
  EXPECT_EQ(PlayerPrefs::HasKey("cohort"), c.storedAfter.has_value());
  if (c.storedAfter) {
    EXPECT_EQ(PlayerPrefs::GetString("cohort"), *c.storedAfter);
  }
  EXPECT_EQ(asks, c.remoteAsks);
  for (auto& [level, text] : c.logged) EXPECT_TRUE(t.Logged(level, text)) << text;
  // Expected for all rows on top of their own lines, for example "Active Cohort -> 10 - Test".
  EXPECT_TRUE(t.Logged(LogLevel::Info, "Active Cohort -> " + std::to_string(c.active == "Test" ? 10 : 0) + " - " +
                                           c.active));
}

// The rows fix the order of sources: a stored name comes first, then the remote answer, then
// Control as the default. Names are compared with their case, so a stored "test" does not find
// Test; Control runs instead and the stored text stays "test". The lambda at the end names the
// instances after their rows, so row names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CohortChoiceTest,
    testing::Values(
        // The unconnected remote side answers "" (not the default): a name that matches nothing.
        ChoiceCase{"FirstRunUnconnected", std::nullopt, false, std::nullopt, "Control", std::nullopt, "",
                   {{LogLevel::Info, "[Vantor] Cohort not setup. Try get cohort for player"},
                    {LogLevel::Info, "[Vantor] Received cohort from GA "},
                    {LogLevel::Warning,
                     "[Vantor] [ERROR] Received cohort not contains in settings. Run default cohort-> Control "
                     "without saving"}},
                   0},
        ChoiceCase{"StoredTest", "Test", true, "Control", "Test", "Test", "Test",
                   {{LogLevel::Info, "[Vantor] In save cohort -> Test"},
                    {LogLevel::Info, "[Vantor] Player already in cohort -> Test"}},
                   0},
        ChoiceCase{"StoredOtherCase", "test", true, "Test", "Control", "test", "test",
                   {{LogLevel::Warning,
                     "[Vantor] [ERROR] Saved cohort not contains in settings. Run default cohort-> Control without "
                     "saving"}},
                   0},
        ChoiceCase{"RemoteTest", std::nullopt, true, "Test", "Test", "Test", "Test",
                   {{LogLevel::Info, "[Vantor] Received cohort from GA Test"},
                    {LogLevel::Info, "[Vantor] Cohort was received from GA and saved. Run cohort-> Test"}},
                   1},
        ChoiceCase{"RemoteHasNoValue", std::nullopt, true, std::nullopt, "Control", std::nullopt,
                   "Control",
                   {{LogLevel::Warning,
                     "[Vantor] [ERROR] Cohort not received from GA. Run default cohort-> Control without saving"}},
                   1},
        ChoiceCase{"RemoteUnknown", std::nullopt, true, "Other", "Control", std::nullopt, "Other",
                   {{LogLevel::Warning,
                     "[Vantor] [ERROR] Received cohort not contains in settings. Run default cohort-> Control "
                     "without saving"}},
                   1}),
    [](const auto& param) { return std::string(param.param.name); });

// The inner scope ends the first runtime before the second opens the same directory, so whatever
// the second one knows has come through the stored data.
TEST(CohortTest, ReceivedCohortIsKeptByTheNextRunWithoutAskingAgain) {
  palvo_test::TempDir dir("cohort_runs");
  {
    palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
    GameAnalyticsSDKService::SetRemoteConfigSource([](const std::string&) { return std::optional<std::string>("Test"); });
    VantorAbTestManager::InitializeCohorts_RemoteGenerating(Cohorts({"Control", "Test"}));
    EXPECT_EQ(VantorAbTestManager::GetActiveCohortName(), "Test");
  }
  palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
  EXPECT_EQ(VantorAbTestManager::ActiveCohort(), nullptr) << "a new run starts unsettled";
  int asks = 0;
  // This source offers Control on purpose: getting Test back shows that the stored name won, and
  // the count of 0 that the source was not consulted at all.
  GameAnalyticsSDKService::SetRemoteConfigSource([&](const std::string&) {
    ++asks;
    return std::optional<std::string>("Control");
  });
  EXPECT_EQ(VantorAbTestManager::InitializeCohorts_RemoteGenerating(Cohorts({"Control", "Test"})), "Test");
  EXPECT_EQ(VantorAbTestManager::GetActiveCohortName(), "Test");
  EXPECT_EQ(asks, 0);
}

// With no entries there is no default to fall back on, so the getters answer with "" and -1 and an
// error is logged.
TEST(CohortTest, EmptyListLeavesNoActiveCohort) {
  palvo_test::TempDir dir("cohort_empty");
  palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
  EXPECT_EQ(VantorAbTestManager::InitializeCohorts_RemoteGenerating({}), "");
  EXPECT_EQ(VantorAbTestManager::ActiveCohort(), nullptr);
  EXPECT_EQ(VantorAbTestManager::GetActiveCohortName(), "");
  EXPECT_EQ(VantorAbTestManager::GetActiveCohortIndex(), -1);
  EXPECT_TRUE(t.Logged(LogLevel::Error, "no cohort"));
}

// The caller's default is not used without a source. FirstRunUnconnected rests on this: the empty
// answer is handled as a received name that fits no cohort, and not as a missing value.
TEST(CohortTest, RemoteConfigAnswersEmptyTextWhenNotConnected) {
  palvo_test::TempDir dir("remote");
  palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
  EXPECT_EQ(GameAnalyticsSDKService::GetRemoteConfigsValueAsString("cohort", "undefined_remote_cohort"), "");
}

// The same call runs twice to take both branches: with the key absent it just logs, with the key
// present it logs the old value and deletes it.
TEST(CohortTest, OldStoreSideTestKeyIsRemoved) {
  palvo_test::TempDir dir("gp");
  palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
  EXPECT_FALSE(GooglePlayABTestManager::PlayerInCohort());
  GooglePlayABTestManager::InitializeABTest();
  EXPECT_TRUE(t.Logged(LogLevel::Info, "[Vantor] GP ABTest disabled"));
  EXPECT_TRUE(t.Logged(LogLevel::Info, "[Vantor] GP key not exist"));

  PlayerPrefs::SetString("gp_ab_cohort", "test_1:simple");
  GooglePlayABTestManager::InitializeABTest();
  EXPECT_TRUE(t.Logged(LogLevel::Info, "[Vantor] GP key exist test_1:simple. Need remove"));
  EXPECT_FALSE(PlayerPrefs::HasKey("gp_ab_cohort"));
  EXPECT_FALSE(GooglePlayABTestManager::PlayerInCohort());
}

// One cohort list and the findings it must give. The summary is kept apart from `errors` because
// it is logged at Info or Warning and so never shows up among the Error entries.
struct CheckCase {
  const char* name;
  std::vector<const char*> cohorts;
  std::vector<std::string> errors;  // in order
  std::string summary;
  LogLevel summaryLevel;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class SettingsCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(SettingsCheckTest, ReportsEachFinding) {
  const CheckCase& c = GetParam();
  palvo_test::TempDir dir("check");
  palvo_test::TestRuntime t(palvo_test::OnData(dir.path()));
  VantorSettings settings;
  for (const char* n : c.cohorts) {
    CohortData d;
    d.CohortName = n;
    settings.Cohorts.push_back(d);
  }
  settings.CheckingSettings();
  std::vector<std::string> errors;
  // The whole vector is compared, so a surplus, missing or reordered error fails the row.
  for (auto& e : t.rt.GetLog().Memory().Entries())
    if (e.level == LogLevel::Error) errors.push_back(e.text);
  EXPECT_EQ(errors, c.errors);
  EXPECT_TRUE(t.Logged(c.summaryLevel, c.summary));
}

// TwoControls shows that 'Control' is matched as a part of the name without regard to case:
// "control_a" satisfies the rule for the first place, and "CONTROL_b" then counts as a second one.
// Duplicates are reported at each occurrence with the total, so two Test entries give two messages
// that both say 2, and the summary counts 2 errors.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsCheckTest,
    testing::Values(
        CheckCase{"Sound", {"Control", "Test"}, {}, "Checking done! Errors not found", LogLevel::Info},
        CheckCase{"Empty", {}, {"[CRITICAL_ERROR] Cohort must be setup at least 1 element"}, "Checking done! Errors: 1",
                  LogLevel::Warning},
        CheckCase{"ControlNotFirst",
                  {"Test", "Control"},
                  {"[CRITICAL_ERROR] Cohort[0] must be contains 'Control'"},
                  "Checking done! Errors: 1",
                  LogLevel::Warning},
        CheckCase{"TwoControls",
                  {"control_a", "CONTROL_b"},
                  {"[CRITICAL_ERROR] 'Control' must be only one"},
                  "Checking done! Errors: 1",
                  LogLevel::Warning},
        CheckCase{"DuplicateReportedPerOccurrence",
                  {"Control", "Test", "Test"},
                  {"[CRITICAL_ERROR] Test contains duplicates 2", "[CRITICAL_ERROR] Test contains duplicates 2"},
                  "Checking done! Errors: 2",
                  LogLevel::Warning}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
