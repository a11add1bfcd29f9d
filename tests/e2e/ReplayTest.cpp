// A recorded drive session (a win, a loss and its restart, an app relaunch, on saved
// progress that did not start fresh) replays headless to the recorded state hashes;
// moving one input event by one frame changes them; a broken file is named as such.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Shell.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

using palvo_test::Outcome;
using palvo_test::Shell;

std::vector<std::string> ReadLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file);
  for (auto& l : lines) out << l << "\n";
}

// frame -> hash, from a recording's hash lines or a replay's "frame=N hash=H" lines.
std::map<uint64_t, std::string> RecordedHashes(const std::vector<std::string>& lines) {
  std::map<uint64_t, std::string> out;
  for (auto& l : lines) {
    json j = json::parse(l, nullptr, false);
    if (j.contains("hash")) out[j.contains("end") ? j["end"].get<uint64_t>() : j["f"].get<uint64_t>()] = j["hash"];
  }
  return out;
}
std::map<uint64_t, std::string> ReplayedHashes(const std::string& out) {
  std::map<uint64_t, std::string> hashes;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) {
    unsigned long long frame = 0;
    char hash[17] = {};
    if (std::sscanf(l.c_str(), "end frame=%llu hash=%16s", &frame, hash) == 2 ||
        std::sscanf(l.c_str(), "frame=%llu hash=%16s", &frame, hash) == 2)
      hashes[frame] = hash;
  }
  return hashes;
}

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("palvo_replay_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Outcome Drive(const std::vector<std::string>& commands, const std::string& extra) {
    WriteLines(dir_ / "commands.txt", commands);
    return Shell(std::string(PALVO_BINARY) + " --drive --headless --data-dir " + (dir_ / "data").string() + " " +
                 extra + " < " + (dir_ / "commands.txt").string() + " 2>/dev/null");
  }
  Outcome Replay(const fs::path& file) {
    return Shell(std::string(PALVO_BINARY) + " --replay " + file.string() + " 2>" + (dir_ / "replay.err").string());
  }
  std::string ReplayErrors() {
    std::ifstream in(dir_ / "replay.err");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
};

// Two levels played through the manager's operations, as the level-end screens call
// them: a win banked, a loss restarted, then the app relaunched (after the day's daily
// reward was claimed).
const std::vector<std::string> kSession = {
    R"({"cmd":"advance","frames":149})",
    // The daily reward of the day, so the window that opens at launch is not up after the relaunch.
    // Two presses back to back, the first on a hashed frame (150): each runs its frame while
    // recording, and the replay must not run another of its own.
    R"({"cmd":"press","path":"GuiCanvas/RewardsWindows/DailyWindow/Panel/Buttons/Claim"})",
    R"({"cmd":"press","path":"GuiCanvas/RewardsWindows/DailyWindow/Panel/Close"})",
    R"({"cmd":"advance","seconds":0.5})",
    R"({"cmd":"tap","x":540,"y":960})",
    R"({"cmd":"joystick","x":0.3,"y":1,"seconds":1.0})",
    R"({"cmd":"call","component":"GameManager","op":"LevelCompleted","args":[false,false]})",
    R"({"cmd":"advance","seconds":2.5})",
    R"({"cmd":"call","component":"GameManager","op":"LevelNext"})",
    R"({"cmd":"call","component":"GameManager","op":"SaveCollectedCoins","args":[false]})",
    R"({"cmd":"call","component":"GameManager","op":"SaveCollectedKeys"})",
    R"({"cmd":"call","component":"GameManager","op":"NextLevel","args":[false,false,false]})",
    R"({"cmd":"advance","seconds":0.5})",
    R"({"cmd":"tap","x":540,"y":960})",
    R"({"cmd":"joystick","x":-1,"y":0.5,"seconds":0.8})",
    R"({"cmd":"call","component":"GameManager","op":"LevelCompleted","args":[true,false]})",
    R"({"cmd":"advance","seconds":2})",
    R"({"cmd":"call","component":"GameManager","op":"LevelRestart"})",
    R"({"cmd":"call","component":"GameManager","op":"NextLevel","args":[true,false,false]})",
    R"({"cmd":"key","name":"Escape"})",
    R"({"cmd":"advance","seconds":0.5})",
    R"({"cmd":"restart"})",
    R"({"cmd":"advance","seconds":2.5})",
    R"({"cmd":"tap","x":540,"y":960})",
    R"({"cmd":"joystick","x":1,"y":1,"seconds":0.5})",
    R"({"cmd":"state"})",
    R"({"cmd":"quit"})",
};

TEST_F(ReplayTest, RecordedSessionReplaysToTheSameHashesAndOneFrameOfInputChangesThem) {
  // Saved progress from an earlier launch: the recording must carry it.
  Outcome setup = Drive({R"({"cmd":"prefs","key":"clevel","set":3})", R"({"cmd":"prefs","key":"coins","set":40})",
                     R"({"cmd":"quit"})"},
                    "");
  ASSERT_EQ(setup.code, 0);
  const fs::path rec = dir_ / "session.rec";
  Outcome recorded = Drive(kSession, "--record " + rec.string() + " --hash-every 30");
  ASSERT_EQ(recorded.code, 0) << recorded.out;
  ASSERT_NE(recorded.out.find("\"level\":4"), std::string::npos) << "the win from level 3 was not played: "
                                                                 << recorded.out;

  const std::vector<std::string> lines = ReadLines(rec);
  const std::map<uint64_t, std::string> want = RecordedHashes(lines);
  ASSERT_GT(want.size(), 20u);
  const json header = json::parse(lines.at(0));
  EXPECT_NE(header["prefs"].dump().find("clevel"), std::string::npos) << "no snapshot of the saved progress";

  Outcome replay = Replay(rec);
  EXPECT_EQ(replay.code, 0) << replay.out << ReplayErrors();
  EXPECT_EQ(ReplayedHashes(replay.out), want);

  // The finger's last drag on the stick (after the relaunch) arrives one frame late.
  std::vector<std::string> changed = lines;
  size_t at = 0;
  uint64_t frame = 0;
  for (size_t i = 1; i < changed.size(); ++i) {
    json j = json::parse(changed[i]);
    if (j.contains("e") && j["e"].size() == 1 && j["e"][0][0] == "move") {
      frame = j["f"].get<uint64_t>();
      at = i;
    }
  }
  ASSERT_GT(frame, 0u) << "no stick drag in the recording";
  for (size_t i = at + 1; i < changed.size(); ++i) {
    json j = json::parse(changed[i]);
    ASSERT_FALSE(j.contains("e") && j["f"] == frame + 1) << "the next frame has input of its own";
  }
  json moved = json::parse(changed[at]);
  moved["f"] = frame + 1;
  changed[at] = moved.dump();
  WriteLines(dir_ / "changed.rec", changed);
  Outcome diverged = Replay(dir_ / "changed.rec");
  EXPECT_EQ(diverged.code, 1) << diverged.out;
  EXPECT_NE(ReplayErrors().find("differs from the recording first at frame"), std::string::npos) << ReplayErrors();
  const std::map<uint64_t, std::string> got = ReplayedHashes(diverged.out);
  int differing = 0;
  for (const auto& [f, h] : want) {
    if (f < frame) EXPECT_EQ(got.at(f), h) << "frame " << f << " is before the change";
    else differing += got.at(f) != h;
  }
  EXPECT_GT(differing, 0);
  EXPECT_NE(got.rbegin()->second, want.rbegin()->second) << "the end state is the same";
}

TEST_F(ReplayTest, BrokenRecordingsAreNamedNotPlayed) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* message;
  };
  const std::string header = R"({"palvo_record":1,"seed":3,"dt":0.016666666666666666,"prefs":[]})";
  const Case cases[] = {
      {"not a recording", {"hello"}, "not a palvo recording's header"},
      {"a newer format", {R"({"palvo_record":99,"seed":1,"dt":0.02})"}, "format version 99"},
      {"a bad saved value", {R"({"palvo_record":1,"seed":1,"dt":0.02,"prefs":[["coins","int","many"]]})"},
       "not its kind"},
      {"an unknown event", {header, R"({"f":3,"e":[["teleport",1]]})"}, "line 2: unknown event kind \"teleport\""},
      {"frames out of order", {header, R"({"f":9,"e":[["keydown","a"]]})", R"({"f":4,"e":[["keyup","a"]]})"},
       "line 3: frame 4 is out of order"},
      {"a line that is not JSON", {header, "{\"f\":"}, "line 2 is not JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLines(dir_ / "broken.rec", c.lines);
    Outcome r = Replay(dir_ / "broken.rec");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(ReplayErrors().find(c.message), std::string::npos) << ReplayErrors();
  }
}

}  // namespace
