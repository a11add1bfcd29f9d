// The shipped interface in another language: the texts the code sets while playing
// (level, best score, reward, the summary line, the offer's caption) follow a switch of
// language like the fixed ones, and no English text is left on the screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Font.h"
#include "engine/render/FontAsset.h"
#include "engine/ui/UiSystem.h"
#include "gui/DailyDayController.h"
#include "gui/DailyWindowController.h"
#include "gui/GuiController.h"
#include "gui/ScoreController.h"
#include "skins/CustomizeWindowController.h"
#include "scenario/MainGame.h"
#include "services/LocalizationController.h"
#include "services/VantorLocalization.h"

namespace palvo_test {
namespace {

using Vantor::Casual::SDK::LocalizationController;
using Vantor::Casual::SDK::VantorLocalization;

nlohmann::json LocalizationTableOf(const std::string& language) {
  std::ifstream in(std::string(PALVO_ASSETS_DIR) + "/localization/localization_" + language + ".json");
  return nlohmann::json::parse(in, nullptr, false, true);
}

// Each text of the table that has words as a whole-text pattern, "{0}" standing for any
// argument. A text of markers and signs alone ("{0}", "+{0}") would match any text, and
// the texts it stands for have no words to check.
std::vector<std::regex> TextPatternsOf(const nlohmann::json& table) {
  std::vector<std::regex> out;
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  static const std::regex marker(R"(\\\{\d+\\\})");
  static const std::regex wordless(R"(^(\{\d+\}|[\x00-\x40\x5B-\x60\x7B-\x7F])*$)");
  for (auto& [key, value] : table.items()) {
    if (std::regex_match(value.get<std::string>(), wordless)) continue;
    const std::string escaped = std::regex_replace(value.get<std::string>(), special, R"(\$&)");
    out.emplace_back(std::regex_replace(escaped, marker, ".*"));
  }
  return out;
}

void ForEachTextIn(engine::Runtime& rt, const std::function<void(engine::Text&)>& visit) {
  rt.ForEachLiveRoot([&](engine::GameObject& root) {
    for (engine::Text* text : root.GetComponentsInChildren<engine::Text>(/*includeInactive=*/true)) visit(*text);
    return true;
  });
}

// Every text a player can see now that has a word in it is one of the table's: English
// leftovers are texts that reach no LocalizationController (list them there, with their
// keys in tools/localization_texts.py).
void ExpectOnlyTextsOf(engine::Runtime& rt, const std::vector<std::regex>& table, const char* screen) {
  SCOPED_TRACE(screen);
  const std::regex word("[A-Za-z]{2,}");
  int seen = 0;
  ForEachTextIn(rt, [&](engine::Text& text) {
    if (!text.gameObject().activeInHierarchy() || text.text.empty()) return;
    ++seen;
    if (!std::regex_search(text.text, word)) return;
    const bool known = std::any_of(table.begin(), table.end(),
                                   [&](const std::regex& p) { return std::regex_match(text.text, p); });
    EXPECT_TRUE(known) << text.transform().HierarchyPath() << " shows \"" << text.text << "\"";
  });
  EXPECT_GE(seen, 3) << "hardly a text shown: the screen was not there";
}

// A window's every text, shown or not yet (a footer of another page, a hint), is the
// table's: a window's texts are all the interface's own.
void ExpectOnlyTextsUnder(engine::GameObject& window, const std::vector<std::regex>& table) {
  SCOPED_TRACE(window.name());
  const std::regex word("[A-Za-z]{2,}");
  int seen = 0;
  for (engine::Text* text : window.GetComponentsInChildren<engine::Text>(/*includeInactive=*/true)) {
    if (text->text.empty()) continue;
    ++seen;
    if (!std::regex_search(text->text, word)) continue;
    const bool known = std::any_of(table.begin(), table.end(),
                                   [&](const std::regex& p) { return std::regex_match(text->text, p); });
    EXPECT_TRUE(known) << text->transform().HierarchyPath() << " shows \"" << text->text << "\"";
  }
  EXPECT_GE(seen, 3) << "hardly a text in the window";
}

TEST(LocalizedScreens, SwitchingTheLanguageChangesTheTextsTheGameSetsAndLeavesNoEnglish) {
  MainGame game;
  game.OpenRun();
  engine::PlayerPrefs::SetString("cohort", "QA_Both");  // both win offers, and the skip offer
  engine::PlayerPrefs::SetInt("bscore", 42);
  ASSERT_TRUE(game.Launch());
  auto& gui = *game.gm()->Gui.Get();
  auto& score = *gui._ScoreController.Get();
  auto* controller = gui.GetComponent<LocalizationController>();
  ASSERT_NE(controller, nullptr);
  const auto russian = TextPatternsOf(LocalizationTableOf("russian"));

  ASSERT_TRUE(controller->SwitchLanguage("Russian"));
  game.t->Frames(1);
  ExpectOnlyTextsOf(game.rt(), russian, "main screen");
  gui.OpenSettings(true);
  game.t->Seconds(1);
  ExpectOnlyTextsOf(game.rt(), russian, "settings");
  gui.OpenSettings(false);
  game.t->Seconds(1);
  ASSERT_TRUE(VantorLocalization::SwitchLanguage("English"));
  game.t->Frames(1);

  ASSERT_TRUE(game.TapStart());
  game.gm()->LevelCompleted(false, false);
  game.t->Seconds(2.6);
  ASSERT_EQ(gui.LevelEndStage(), "win");
  score.ShowPercentCompleted();  // the other summary line, over the one the win set
  EXPECT_EQ(score.BestScore->text, "BEST: 42");
  EXPECT_EQ(score.AdditionalCurLevel->text, "LEVEL 1");
  EXPECT_EQ(gui.RewardText->text, "REWARD: 0");
  EXPECT_EQ(score.AdditionalInfo->text, "100% COMPLETED");
  EXPECT_EQ(gui.ReviveButtonText->text, "SKIP LEVEL");

  ASSERT_TRUE(controller->SwitchLanguage("Russian"));
  game.t->Frames(1);
  EXPECT_EQ(score.BestScore->text, "РЕКОРД: 42");
  EXPECT_EQ(score.AdditionalCurLevel->text, "УРОВЕНЬ 1");
  EXPECT_EQ(gui.RewardText->text, "НАГРАДА: 0");
  EXPECT_EQ(gui.BMRewardText->text, "НАГРАДА: 0");
  EXPECT_EQ(score.AdditionalInfo->text, "ПРОЙДЕНО 100%");
  EXPECT_EQ(gui.ReviveButtonText->text, "ПРОПУСТИТЬ");
  score.ShowLevelPassed();
  EXPECT_EQ(score.AdditionalInfo->text, "ПРОЙДЕНО") << "set after the switch: in the language shown";
  score.PraisePlayer();
  const std::string praise = score.PraiseText->text;
  EXPECT_TRUE(praise == "ПОТРЯСАЮЩЕ!" || praise == "ИДЕАЛЬНО!" || praise == "ОТЛИЧНО!") << praise;
  ExpectOnlyTextsOf(game.rt(), russian, "win window");

  ASSERT_TRUE(game.Continue());
  ASSERT_TRUE(game.TapStart());
  game.gm()->LevelCompleted(true, false);
  game.t->Seconds(2);
  ASSERT_EQ(gui.LevelEndStage(), "lose");
  ExpectOnlyTextsOf(game.rt(), russian, "lose window");

  ASSERT_TRUE(VantorLocalization::SwitchLanguage("English"));
  game.t->Frames(1);
  EXPECT_EQ(score.BestScore->text, "BEST: 42");
  EXPECT_EQ(gui.ReviveButtonText->text, "SKIP LEVEL");
}

TEST(LocalizedScreens, TheSkinsWindowShowsNoEnglishAndItsNumbersFollowTheTable) {
  MainGame game;
  game.OpenRun();
  engine::PlayerPrefs::SetString("cohort", "QA_Both");
  ASSERT_TRUE(game.Launch());
  auto& gui = *game.gm()->Gui.Get();
  auto* window = gui.SkinsWindow();  // built before its first showing, to look inside
  ASSERT_NE(window, nullptr);
  auto* controller = window->GetComponent<LocalizationController>();
  ASSERT_NE(controller, nullptr) << "the skins window carries its own texts";
  const auto russian = TextPatternsOf(LocalizationTableOf("russian"));
  gui.ShowHideSkins(true);
  game.t->Seconds(1);
  ASSERT_TRUE(controller->SwitchLanguage("Russian"));
  game.t->Frames(1);
  ExpectOnlyTextsOf(game.rt(), russian, "skins window");
  ExpectOnlyTextsUnder(window->gameObject(), russian);

  // The price and the ad's coins are the code's: they follow the table like the fixed
  // texts (a table whose patterns differ from the English shows it).
  const std::string cost = window->SkinCostText->text;
  const std::string reward = window->AdsRewardText->text;
  ASSERT_FALSE(cost.empty());
  ASSERT_EQ(reward.rfind('+', 0), 0u) << reward;
  ASSERT_TRUE(VantorLocalization::ParseContent(
      nullptr, R"({"skin_cost": "<{0}>", "coins_from_ads": "{0} !"})"));
  game.t->Frames(1);
  EXPECT_EQ(window->SkinCostText->text, "<" + cost + ">");
  EXPECT_EQ(window->AdsRewardText->text, reward.substr(1) + " !");
  window->UpdateUnlockButtonState(-1);  // set again while that table is shown
  EXPECT_EQ(window->SkinCostText->text, "<" + cost + ">");

  ASSERT_TRUE(VantorLocalization::SwitchLanguage("English"));
  game.t->Frames(1);
  EXPECT_EQ(window->SkinCostText->text, cost);
  EXPECT_EQ(window->AdsRewardText->text, reward);
}

// The daily rewards, the prize machine and the ads chests: every text of the three
// windows, and the day titles and the countdown the daily window sets, in Russian.
TEST(LocalizedScreens, TheRewardWindowsShowNoEnglish) {
  MainGame game;
  game.keepDailyWindow = true;
  ASSERT_TRUE(game.Launch());
  auto& gui = *game.gm()->Gui.Get();
  auto* daily = gui.DailiesWindow.Get();
  ASSERT_NE(daily, nullptr);
  game.t->Seconds(0.5);
  daily->GetReward(false);  // the countdown to the next day's reward shows
  game.t->Frames(2);
  ASSERT_TRUE(daily->TimerStarted);
  const std::string englishCountdown = daily->Counter->text;
  EXPECT_EQ(englishCountdown.rfind("NEW IN ", 0), 0u) << englishCountdown;

  auto* controller = gui.GetComponent<LocalizationController>();
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(controller->SwitchLanguage("Russian"));
  game.t->Frames(2);
  const auto russian = TextPatternsOf(LocalizationTableOf("russian"));
  ExpectOnlyTextsOf(game.rt(), russian, "daily window");
  engine::Transform* windows = daily->transform().parent();
  ASSERT_NE(windows, nullptr);
  EXPECT_NE(windows->gameObject().GetComponent<LocalizationController>(), nullptr)
      << "the reward windows carry their own texts";
  ExpectOnlyTextsUnder(windows->gameObject(), russian);
  EXPECT_EQ(daily->Counter->text.rfind("НАГРАДА ЧЕРЕЗ ", 0), 0u) << daily->Counter->text;
  ASSERT_FALSE(daily->Days.empty());
  EXPECT_EQ(daily->Days.front()->DayTitle->text, "ДЕНЬ 1");
  EXPECT_EQ(daily->Days.back()->DayTitle->text, "ДЕНЬ " + std::to_string(daily->Days.size()));

  ASSERT_TRUE(VantorLocalization::SwitchLanguage("English"));
  game.t->Frames(2);
  EXPECT_EQ(daily->Days.front()->DayTitle->text, "DAY 1");
  EXPECT_EQ(daily->Counter->text.rfind("NEW IN ", 0), 0u) << daily->Counter->text;
}

// The interface's texts in the player's language are rasterised while the main scene
// loads: a window opened later (settings, the level-end screens) rasterises nothing in the
// frame that first shows it.
TEST(LocalizedScreens, AWindowsTextsAreInTheAtlasBeforeItFirstShows) {
  MainGame game;
  game.OpenRun();
  game.rt().GetApplication().SetLanguageOverride("Japanese");
  ASSERT_TRUE(game.Launch());
  engine::UiSystem* ui = game.rt().GetModule<engine::UiSystem>();
  ASSERT_NE(ui, nullptr);
  std::vector<engine::Font*> fonts{
      ui->FontFor(nullptr), ui->FontFor(game.rt().Assets().Load<engine::FontAsset>("fonts/DejaVuSans-Bold"))};
  auto rasterised = [&] {
    uint64_t n = 0;
    for (engine::Font* f : fonts) n += f ? f->Stats().rasterised : 0;
    return n;
  };
  // A headless run draws nothing by itself: build the interface's draw list as a frame would.
  std::vector<engine::UiQuad> quads;
  auto frame = [&] {
    quads.clear();
    ui->BuildDrawList(540, 960, quads);
    EXPECT_FALSE(quads.empty());
    return rasterised();
  };
  const uint64_t atStart = frame();
  ASSERT_GT(atStart, 0u) << "the fonts have a renderer's atlas";
  auto& gui = *game.gm()->Gui.Get();
  gui.OpenSettings(true);
  game.t->Seconds(1);
  EXPECT_EQ(frame(), atStart) << "設定, 効果音, 音楽 ... were warmed with the scene";
  gui.OpenSettings(false);
  game.t->Seconds(1);
  gui.ShowHideError(true);
  game.t->Seconds(1);
  EXPECT_EQ(frame(), atStart);
}

}  // namespace
}  // namespace palvo_test
