/*
 * Runs the built program as a child process and checks what it prints, how it exits and what it
 * saves. Most tests hand Converse a list of JSON command lines and get the answers back in order,
 * so a[i] belongs to the i-th command and adding or removing a command shifts the indices after
 * it. The tests that need an exit status, stderr or autoplay's plain text build their own shell
 * line instead. Saved state passes from one run to the next through the data directory, which each
 * test names after its process and clears before use.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace {

using json = nlohmann::json;

// Runs the real program under the protocol with `commands`, one answer per line back.
std::vector<json> Converse(const std::vector<std::string>& commands, const std::filesystem::path& dataDir,
                           const std::string& options = "") {
  auto script = dataDir / "commands.txt";
  std::filesystem::create_directories(dataDir);
  {
    // The inner scope closes the stream, so the whole script is written before the shell opens it
    // as stdin.
    std::ofstream out(script);
    for (auto& c : commands) out << c << "\n";
  }
  // Paths go into the shell line unquoted, so they must not contain spaces. The options are split
  // into words by the shell, as in "--cohort QA_Rewards --ads watched".
  std::string cmd = std::string(PALVO_BINARY) + " --drive --headless --seed 7 " + options + " --data-dir " +
                    dataDir.string() + " < " + script.string() + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::vector<json> answers;
  // Each fgets result is parsed as one whole answer, so an answer must fit in 65535 characters
  // with its newline. json::parse throws on text that is not JSON, which fails the test.
  char buf[65536];
  while (p && fgets(buf, sizeof buf, p)) answers.push_back(json::parse(buf));
  // The exit status is not looked at. A run that dies early shows up as too few answers, so
  // callers check the size before they index.
  if (p) pclose(p);
  return answers;
}

TEST(DriveProtocolTest, ScriptedConversation) {
  // The process id keeps test processes that run at the same time out of each other's data, and
  // the removal clears what an earlier process with the same id left. A failed ASSERT returns
  // before the last line, so the directory then stays.
  auto dir = std::filesystem::temp_directory_path() / ("palvo_drive_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  auto a = Converse(
      {
          R"({"cmd": "advance", "frames": 30})",
          R"({"cmd": "advance", "seconds": 1})",
          R"({"cmd": "state"})",
          R"({"cmd": "prefs", "key": "palvo_drive_test", "set": "hello"})",
          R"({"cmd": "frobnicate"})",
          "{broken",
          R"({"cmd": "get", "component": "NoSuchType", "field": "x"})",
          R"({"cmd": "restart"})",
          R"({"cmd": "prefs", "key": "palvo_drive_test"})",
          R"({"cmd": "prefs", "key": "palvo_drive_test", "delete": true})",
          R"({"cmd": "log", "since": 0})",
          R"({"cmd": "quit"})",
          R"({"cmd": "state"})",  // after quit: never answered
      },
      dir);
  // Thirteen commands go in and twelve answers come out, since the one after quit gets none.
  ASSERT_EQ(a.size(), 12u);
  EXPECT_EQ(a[0]["frame"], 30);
  // One second is 60 frames here: 30 + 60 = 90 frames, and 90 / 60 = 1.5 seconds on the clock.
  EXPECT_EQ(a[1]["frame"], 90);
  EXPECT_NEAR(a[1]["time"].get<double>(), 1.5, 1e-6);
  EXPECT_TRUE(a[2]["ok"].get<bool>());
  EXPECT_TRUE(a[2].contains("scene"));
  EXPECT_EQ(a[3]["value"], "hello");
  EXPECT_EQ(a[4]["error"], "unknown command \"frobnicate\"");
  EXPECT_TRUE(a[5].contains("error"));
  EXPECT_EQ(a[6]["error"], "get: unknown component type NoSuchType");
  EXPECT_TRUE(a[7]["ok"].get<bool>());
  // Set by the fourth command, before the restart in the eighth, and read back by the ninth.
  EXPECT_EQ(a[8]["value"], "hello") << "the store outlives a restart";
  EXPECT_TRUE(a[9]["value"].is_null());
  EXPECT_TRUE(a[10]["lines"].is_array());
  EXPECT_TRUE(a[11]["ok"].get<bool>());
  std::filesystem::remove_all(dir);
}

// Lines a hostile or careless driver sends: each gets a valid JSON error that
// names the problem, and the program goes on answering.
TEST(DriveProtocolTest, HostileLinesGetErrorsAndTheProgramGoesOn) {
  struct Case {
    std::string line;
    std::string error;  // a fragment of the answer's "error"
  };
  // The first two lines are ordinary literals because a raw string would keep \xff as text instead
  // of making the byte. 1e400 already fails in the parser, while 1e300 is a valid double that the
  // command's own range check must catch. 4294967297 is 2^32 + 1, which would become 1 if cut to
  // 32 bits, so the case shows that it is refused and not truncated.
  const std::vector<Case> cases = {
      {"{\"cmd\": \"key\", \"name\": \"\xff\xfe\"}", "not a JSON command"},  // invalid UTF-8
      {"\xc3\x28 not even json", "not a JSON command"},
      {R"({"cmd": "advance", "frames": 1e400})", "not a JSON command"},  // beyond double range
      {R"({"cmd": "advance", "frames": 1e300})", "\"frames\" must be 0 to 1000000"},
      {R"({"cmd": "advance", "frames": -1})", "\"frames\" must be 0 to 1000000"},
      {R"({"cmd": "advance", "seconds": 1e300})", "\"seconds\" must be 0 to"},
      {R"({"cmd": "joystick", "x": 1, "y": 0, "seconds": 1e12})", "\"seconds\" must be at most"},
      {R"({"cmd": "log", "since": 1e30})", "\"since\" must be 0 to 2^53"},
      {R"({"cmd": "log", "since": -3})", "\"since\" must be 0 to 2^53"},
      {R"({"cmd": "prefs", "key": "k", "set": 4294967297})", "beyond the int range"},
      {R"({"cmd": "prefs", "key": "k", "set": -4294967297})", "beyond the int range"},
      {R"({"cmd": "prefs", "key": "k", "set": 1e300})", "beyond the float range"},
  };
  std::vector<std::string> lines;
  for (auto& c : cases) lines.push_back(c.line);
  // Three lines that must succeed follow the twelve cases, so their answers start at cases.size():
  // 12 for the joystick, 13 for the read of k and 14 for quit.
  lines.push_back(R"({"cmd": "joystick", "x": 1e300, "y": 1e300, "seconds": 0.1})");
  lines.push_back(R"({"cmd": "prefs", "key": "k"})");
  lines.push_back(R"({"cmd": "quit"})");
  auto dir = std::filesystem::temp_directory_path() / ("palvo_drive_hostile_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  auto a = Converse(lines, dir);
  ASSERT_EQ(a.size(), lines.size()) << "the program stopped answering";
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].line);
    // An ASSERT, since get<std::string>() on a missing error would throw instead of showing the
    // answer.
    ASSERT_TRUE(a[i].contains("error")) << a[i].dump();
    EXPECT_NE(a[i]["error"].get<std::string>().find(cases[i].error), std::string::npos) << a[i]["error"];
  }
  EXPECT_TRUE(a[cases.size()]["ok"].get<bool>()) << "a huge direction is still a direction";
  // The last three cases each tried to set k, so null shows that no refused value reached the
  // store in a clamped or cut form.
  EXPECT_TRUE(a[cases.size() + 1]["value"].is_null()) << "nothing out of range was saved";
  std::filesystem::remove_all(dir);
}

TEST(DriveProtocolTest, AFileSizeLimitIsAWriteErrorNotASilentDeath) {
  auto dir = std::filesystem::temp_directory_path() / ("palvo_drive_fsize_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // The shell opens the redirected files in this directory before the program starts, so it has to
  // exist already.
  std::filesystem::create_directories(dir);
  {
    std::ofstream out(dir / "commands.txt");
    // 200000 characters are about three times the limit set below.
    out << R"({"cmd": "prefs", "key": "big", "set": ")" << std::string(200000, 'x') << "\"}\n";
    out << R"({"cmd": "quit"})" << "\n";
  }
  // 64 KiB: the store's file cannot hold the value.
  std::string cmd = "ulimit -f 64; " + std::string(PALVO_BINARY) + " --drive --headless --seed 7 --data-dir " +
                    dir.string() + " < " + (dir / "commands.txt").string() + " > " + (dir / "out.txt").string() +
                    " 2> " + (dir / "err.txt").string();
  int status = std::system(cmd.c_str());
  // Writing past the limit raises SIGXFSZ, which ends a process by default. The run has to exit
  // normally instead; the code it exits with is left open.
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  std::ifstream err(dir / "err.txt");
  std::string errors((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  // The message must name the store's file, which ties the error to the failed save.
  EXPECT_NE(errors.find("prefs.db"), std::string::npos) << errors;
  std::filesystem::remove_all(dir);
}

TEST(DriveProtocolTest, StateReportsTheInterfaceAndPressWorksByButtonPath) {
  auto dir = std::filesystem::temp_directory_path() / ("palvo_drive_gui_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  auto a = Converse(
      {
          R"({"cmd": "advance", "seconds": 3})",
          // The daily rewards window that opens at launch, closed as a player would.
          R"({"cmd": "press", "path": "GuiCanvas/RewardsWindows/DailyWindow/Panel/Close"})",
          R"({"cmd": "advance", "seconds": 0.5})",
          R"({"cmd": "state"})",
          R"({"cmd": "press", "path": "GuiCanvas/MainScreen/Panel/SettingsButton"})",
          R"({"cmd": "advance", "seconds": 0.5})",
          R"({"cmd": "state"})",
          R"({"cmd": "state"})",
          R"({"cmd": "press", "path": "GuiCanvas/WinWindow/Panel/ContinueGroupWin/Panel/Continue"})",
          R"({"cmd": "quit"})",
      },
      dir);
  ASSERT_EQ(a.size(), 10u);
  EXPECT_TRUE(a[1]["ok"].get<bool>()) << a[1].dump();
  // The first state covers the run since its start, so this also shows that the launch played no
  // other sound.
  EXPECT_EQ(a[3]["sounds"], json::array({"Tap"})) << "the close button taps";
  EXPECT_EQ(a[3]["animators"]["GuiController.MainScreenAnimator"], "IdleWindow");
  EXPECT_EQ(a[3]["animators"]["GuiController.SettingsAnimator"], "IdleWindow");
  EXPECT_TRUE(a[3]["animators"].contains("GuiCanvas/MainScreen/Panel/GameStartHelper/TapToStart"))
      << "animators that are not fields go by path";
  EXPECT_TRUE(a[3]["haptics"].is_array());
  EXPECT_TRUE(a[4]["ok"].get<bool>()) << a[4].dump();
  EXPECT_EQ(a[6]["animators"]["GuiController.SettingsAnimator"], "ShowWindow");
  EXPECT_EQ(a[6]["animators"]["GuiController.MainScreenAnimator"], "HideWindow");
  EXPECT_EQ(a[6]["sounds"], json::array({"Tap"}));
  // No frame is advanced between the two state commands, so the Tap already reported in a[6] must
  // not come back.
  EXPECT_EQ(a[7]["sounds"], json::array()) << "only what started since the previous state";
  EXPECT_TRUE(a[8].contains("error")) << "a button of a hidden window cannot be pressed";
  std::filesystem::remove_all(dir);
}

TEST(DriveProtocolTest, AutoplayGoesThroughTheLevelEndScreens) {
  auto dir = std::filesystem::temp_directory_path() / ("palvo_autoplay_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // Autoplay's summary is plain text, which Converse would fail to parse as JSON.
  std::string cmd = std::string(PALVO_BINARY) + " --headless --autoplay 2 --seed 7 --data-dir " + dir.string() +
                    " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  ASSERT_TRUE(p);
  // pclose returns the wait status, which is 0 only for a normal exit with code 0.
  EXPECT_EQ(pclose(p), 0) << out;
  EXPECT_NE(out.find("level=1 name=Level_01"), std::string::npos) << out;
  EXPECT_NE(out.find("level=2 name=Level_02"), std::string::npos) << "the Continue tap built level 2: " << out;
  EXPECT_NE(out.find("levels=2 wins=2 losses=0"), std::string::npos) << out;
  std::filesystem::remove_all(dir);
}

// The reward windows' buttons go by path like every other: a prize box, the chests'
// ad button and continue; and autoplay goes through the chests and the prize machine
// (QA_Rewards: the chests on level 2; three saved keys open the machine after level 1).
TEST(DriveProtocolTest, PrizeBoxesAndChestButtonsArePressedByPathAndAutoplayGoesThroughThem) {
  auto dir = std::filesystem::temp_directory_path() / ("palvo_drive_rewards_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // Both prefixes end in a slash, so a button's name can be spliced on directly, giving
  // .../Main/Boxes/Box5 in the presses below.
  const std::string prize = "GuiCanvas/RewardsWindows/PrizeMachineWindow/Panel/Main/Boxes/";
  const std::string chests = "GuiCanvas/RewardsWindows/AdsChestsWindow/Panel/";
  auto a = Converse(
      {
          R"({"cmd": "advance", "seconds": 3})",
          R"({"cmd": "prefs", "key": "keys", "set": 3})",
          R"({"cmd": "restart"})",
          R"({"cmd": "advance", "seconds": 3})",
          R"({"cmd": "call", "component": "GuiController", "op": "ShowPrizeMachineOrDone"})",
          R"({"cmd": "advance", "seconds": 0.5})",
          R"({"cmd": "press", "path": ")" + prize + R"(Box5"})",
          R"({"cmd": "press", "path": ")" + prize + R"(Box5"})",
          R"({"cmd": "state"})",
          R"({"cmd": "call", "component": "AdsChestsController", "op": "ShowWindow"})",
          R"({"cmd": "advance", "seconds": 0.5})",
          R"({"cmd": "press", "path": ")" + chests + R"(Open"})",
          R"({"cmd": "advance", "seconds": 2.5})",
          R"({"cmd": "press", "path": ")" + chests + R"(Continue"})",
          R"({"cmd": "quit"})",
      },
      dir, "--cohort QA_Rewards --ads watched");
  ASSERT_EQ(a.size(), 15u);
  EXPECT_TRUE(a[6]["ok"].get<bool>()) << a[6].dump();
  EXPECT_TRUE(a[7].contains("error")) << "an opened box is not pressed again: " << a[7].dump();
  // Three keys were saved before the restart and one box was opened: 3 - 1 = 2. The refused second
  // press must not cost a key.
  EXPECT_EQ(a[8]["keys"], 2);
  EXPECT_EQ(a[8]["animators"]["GuiCanvas/RewardsWindows/PrizeMachineWindow"], "MainIdle");
  EXPECT_EQ(a[8]["animators"]["GuiCanvas/RewardsWindows/PrizeMachineWindow/Panel/Main/Boxes/Box5"], "Unlock");
  EXPECT_TRUE(a[11]["ok"].get<bool>()) << a[11].dump();
  EXPECT_TRUE(a[13]["ok"].get<bool>()) << "the chest paid and offers to go on: " << a[13].dump();

  // The second half starts from an empty store, so nothing the first half saved carries over into
  // autoplay.
  std::filesystem::remove_all(dir);
  // A run of its own saves the three keys and quits; autoplay then finds them in the same data
  // directory when it starts.
  Converse({R"({"cmd": "prefs", "key": "keys", "set": 3})", R"({"cmd": "quit"})"}, dir, "--cohort QA_Rewards");
  std::string cmd = std::string(PALVO_BINARY) + " --headless --autoplay 2 --seed 7 --cohort QA_Rewards --ads watched" +
                    " --data-dir " + dir.string() + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  ASSERT_TRUE(p);
  EXPECT_EQ(pclose(p), 0) << out;
  EXPECT_NE(out.find("levels=2 wins=2 losses=0"), std::string::npos) << out;
  // Another process reads the count back, so it sees what autoplay saved and not just what it held
  // in memory.
  auto after = Converse({R"({"cmd": "prefs", "key": "keys"})", R"({"cmd": "quit"})"}, dir, "--cohort QA_Rewards");
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0]["value"], 0) << "the three keys were spent in the prize machine";
  std::filesystem::remove_all(dir);
}

// Typed text reaches the focused field as typed (the developer panel's cohort field in
// the editor), and the panel stores it as the next start's cohort.
TEST(DriveProtocolTest, TypeSendsTextToTheFocusedField) {
  auto dir = std::filesystem::temp_directory_path() / ("palvo_drive_type_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // The order matters: the field needs the focus before the first type, and ApplyCohort_GUIAction
  // has to run before the read, since typing alone does not store the cohort.
  auto a = Converse(
      {
          R"({"cmd": "advance", "seconds": 3})",
          R"({"cmd": "call", "component": "InputField", "path": "DevCanvas/Panel/CohortInput", "op": "ActivateInputField"})",
          R"({"cmd": "type", "text": "Test"})",
          R"({"cmd": "type", "text": "日本"})",
          R"({"cmd": "type"})",
          R"({"cmd": "call", "component": "VANTOR_DEV_CANVAS", "op": "ApplyCohort_GUIAction"})",
          R"({"cmd": "prefs", "key": "cohort"})",
          R"({"cmd": "quit"})",
      },
      dir, "--editor");
  ASSERT_EQ(a.size(), 8u);
  EXPECT_TRUE(a[2]["ok"].get<bool>()) << a[2].dump();
  EXPECT_TRUE(a[4].contains("error")) << "type needs a text";
  // The text comes from two type commands, so the second adds to the first, the multi-byte
  // characters arrive whole, and the refused type without a text changes nothing.
  EXPECT_EQ(a[6]["value"], "Test日本");
  std::filesystem::remove_all(dir);
}

}  // namespace
