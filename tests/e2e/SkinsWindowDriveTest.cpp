// The skins window through the drive protocol: its cells pressed by path, and the
// random skin unlock killed (SIGKILL) at moments through its selector: after a restart,
// coins paid always means the skin is owned, and owning it means it was paid for.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// The program under the protocol on pipes, answered line by line, and killed at will.
class DriveProcess {
 public:
  explicit DriveProcess(const fs::path& dataDir) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      const int devnull = ::open("/dev/null", O_WRONLY);
      if (devnull >= 0) dup2(devnull, 2);
      close(in[1]);
      close(out[0]);
      // The test cohort shows coins and the skins button (the control one has neither).
      execl(PALVO_BINARY, PALVO_BINARY, "--drive", "--headless", "--seed", "7", "--cohort", "Test", "--data-dir",
            dataDir.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~DriveProcess() {
    if (to_) fclose(to_);
    if (from_) fclose(from_);
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  json Send(const std::string& line) {
    if (!to_ || !from_) return json{{"error", "no process"}};
    std::fputs((line + "\n").c_str(), to_);
    std::fflush(to_);
    static char buf[1 << 20];
    if (!std::fgets(buf, sizeof buf, from_)) return json{{"error", "no answer"}};
    return json::parse(buf, nullptr, false);
  }
  /// SIGKILL; true when it died of it.
  bool Kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    ended_ = true;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
  bool ended_ = false;
};

std::vector<int> OwnedSkins(const std::string& text) {
  std::vector<int> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ','))
    if (!part.empty()) out.push_back(std::stoi(part));
  return out;
}

TEST(SkinsWindowDriveTest, AKillDuringTheSelectionNeverLeavesCoinsPaidWithoutTheSkin) {
  const fs::path base = fs::temp_directory_path() / ("palvo_skin_kill_" + std::to_string(::getpid()));
  // Seconds after the unlock press: at once, mid-selector (it takes about 2.6 s with
  // eight candidates), just before its end, and after it.
  for (double after : {0.0, 0.4, 1.3, 2.4, 4.0}) {
    SCOPED_TRACE("killed " + std::to_string(after) + " s after the press");
    const fs::path dir = base / std::to_string(static_cast<int>(after * 10));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
      DriveProcess game(dir);
      ASSERT_EQ(game.Send(R"({"cmd": "prefs", "key": "coins", "set": 1000})")["ok"], true);
      ASSERT_EQ(game.Send(R"({"cmd": "restart"})")["ok"], true);
      game.Send(R"({"cmd": "advance", "seconds": 2})");
      // The daily rewards window that opens at launch, closed as a player would.
      ASSERT_EQ(game.Send(R"({"cmd": "press", "path": "GuiCanvas/RewardsWindows/DailyWindow/Panel/Close"})")["ok"], true);
      game.Send(R"({"cmd": "advance", "seconds": 0.5})");
      ASSERT_EQ(game.Send(R"({"cmd": "state"})")["coins"], 1000);
      json open = game.Send(R"({"cmd": "press", "path": "GuiCanvas/MainScreen/Panel/SkinsButton"})");
      ASSERT_EQ(open["ok"], true) << open.dump();
      game.Send(R"({"cmd": "advance", "seconds": 1})");
      json press = game.Send(R"({"cmd": "press", "path": "GuiCanvas/SkinsWindow/Panel/Footer/ButtonsGroup/UnlockRandom"})");
      ASSERT_EQ(press["ok"], true) << press.dump();
      if (after > 0) game.Send(json{{"cmd", "advance"}, {"seconds", after}}.dump());
      json state = game.Send(R"({"cmd": "state"})");
      EXPECT_EQ(state["coins"], 900) << "paid at the press";
      ASSERT_TRUE(game.Kill());
    }
    DriveProcess again(dir);
    const json coins = again.Send(R"({"cmd": "prefs", "key": "coins"})");
    const json skins = again.Send(R"({"cmd": "prefs", "key": "skins"})");
    ASSERT_TRUE(coins["value"].is_number()) << coins.dump();
    const std::vector<int> owned = OwnedSkins(skins["value"].is_string() ? skins["value"].get<std::string>() : "10");
    const bool paid = coins["value"] == 900;
    EXPECT_TRUE(paid || coins["value"] == 1000) << coins.dump();
    EXPECT_EQ(owned.size(), paid ? 2u : 1u) << skins.dump() << " with coins " << coins.dump();
    if (owned.size() == 2) {
      EXPECT_GE(owned[1], 11);
      EXPECT_LE(owned[1], 18) << "a Common skin of the first page";
    }
    again.Send(R"({"cmd": "advance", "seconds": 2})");
    EXPECT_EQ(again.Send(R"({"cmd": "state"})")["coins"], coins["value"]) << "the game starts from what was saved";
    again.Send(R"({"cmd": "quit"})");
  }
  fs::remove_all(base);
}

TEST(SkinsWindowDriveTest, CellsArePressableByPathAndALockedOneRefusesThePress) {
  const fs::path dir = fs::temp_directory_path() / ("palvo_skin_cells_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  DriveProcess game(dir);
  game.Send(R"({"cmd": "prefs", "key": "skins", "set": "10,12,31"})");
  game.Send(R"({"cmd": "restart"})");
  game.Send(R"({"cmd": "advance", "seconds": 2})");
  ASSERT_EQ(game.Send(R"({"cmd": "press", "path": "GuiCanvas/RewardsWindows/DailyWindow/Panel/Close"})")["ok"], true);
  game.Send(R"({"cmd": "advance", "seconds": 0.5})");
  const std::string cells = "GuiCanvas/SkinsWindow/Panel/Pages/Content/";
  // Not built before its first showing, and as hidden as it was when it was built at start.
  const json hidden = game.Send(R"({"cmd": "state"})");
  EXPECT_EQ(hidden["animators"]["GuiController.SkinsAnimator"], "IdleWindow") << hidden.dump();
  EXPECT_EQ(hidden["animators"]["GuiController.NoAdsFreeGold"], "") << "under the hidden panel it never started";
  // So are the reward windows a level's end opens.
  const std::vector<std::string> unbuilt = {cells + "Page0/Cell_12",
                                            "GuiCanvas/RewardsWindows/PrizeMachineWindow/Panel/Main/Boxes/Box5",
                                            "GuiCanvas/RewardsWindows/AdsChestsWindow/Panel/Open"};
  for (const std::string& path : unbuilt)
    EXPECT_EQ(game.Send(json{{"cmd", "press"}, {"path", path}}.dump())["error"], "press: " + path + " is not shown");
  EXPECT_EQ(game.Send(json{{"cmd", "press"}, {"path", cells + "Page0/Cell_19"}}.dump())["error"],
            "press: no object at " + cells + "Page0/Cell_19");
  ASSERT_EQ(game.Send(R"({"cmd": "press", "path": "GuiCanvas/MainScreen/Panel/SkinsButton"})")["ok"], true);
  game.Send(R"({"cmd": "advance", "seconds": 1})");
  json wear = game.Send(json{{"cmd", "press"}, {"path", cells + "Page0/Cell_12"}}.dump());
  EXPECT_EQ(wear["ok"], true) << wear.dump();
  game.Send(R"({"cmd": "advance", "frames": 2})");
  EXPECT_EQ(game.Send(R"({"cmd": "state"})")["skin"], 12);
  json locked = game.Send(json{{"cmd", "press"}, {"path", cells + "Page0/Cell_11"}}.dump());
  EXPECT_TRUE(locked.contains("error")) << "a locked cell is not interactable: " << locked.dump();
  // A prize-machine skin won earlier is worn from its own page.
  game.Send(R"({"cmd": "call", "component": "ScrollSnap", "op": "GoToScreen", "args": [2]})");
  game.Send(R"({"cmd": "advance", "seconds": 1})");
  EXPECT_EQ(game.Send(json{{"cmd", "press"}, {"path", cells + "Page2/Cell_31"}}.dump())["ok"], true);
  game.Send(R"({"cmd": "advance", "frames": 2})");
  EXPECT_EQ(game.Send(R"({"cmd": "state"})")["skin"], 31);
  EXPECT_EQ(game.Send(R"({"cmd": "prefs", "key": "cskin"})")["value"], 31);
  game.Send(R"({"cmd": "quit"})");
  fs::remove_all(dir);
}

}  // namespace
