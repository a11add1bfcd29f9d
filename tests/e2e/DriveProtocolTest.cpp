#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

// Runs the real program under the protocol with `commands`, one answer per line back.
std::vector<json> Converse(const std::vector<std::string>& commands, const std::filesystem::path& dataDir) {
  auto script = dataDir / "commands.txt";
  std::filesystem::create_directories(dataDir);
  {
    std::ofstream out(script);
    for (auto& c : commands) out << c << "\n";
  }
  std::string cmd = std::string(PALVO_BINARY) + " --drive --headless --seed 7 --data-dir " + dataDir.string() +
                    " < " + script.string() + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::vector<json> answers;
  char buf[65536];
  while (p && fgets(buf, sizeof buf, p)) answers.push_back(json::parse(buf));
  if (p) pclose(p);
  return answers;
}

TEST(DriveProtocolTest, ScriptedConversation) {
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
  ASSERT_EQ(a.size(), 12u);
  EXPECT_EQ(a[0]["frame"], 30);
  EXPECT_EQ(a[1]["frame"], 90);
  EXPECT_NEAR(a[1]["time"].get<double>(), 1.5, 1e-6);
  EXPECT_TRUE(a[2]["ok"].get<bool>());
  EXPECT_TRUE(a[2].contains("scene"));
  EXPECT_EQ(a[3]["value"], "hello");
  EXPECT_EQ(a[4]["error"], "unknown command \"frobnicate\"");
  EXPECT_TRUE(a[5].contains("error"));
  EXPECT_EQ(a[6]["error"], "get: unknown component type NoSuchType");
  EXPECT_TRUE(a[7]["ok"].get<bool>());
  EXPECT_EQ(a[8]["value"], "hello") << "the store outlives a restart";
  EXPECT_TRUE(a[9]["value"].is_null());
  EXPECT_TRUE(a[10]["lines"].is_array());
  EXPECT_TRUE(a[11]["ok"].get<bool>());
  std::filesystem::remove_all(dir);
}

}  // namespace
