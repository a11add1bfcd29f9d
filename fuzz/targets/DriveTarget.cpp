// Drive protocol lines against the real game, headless, on the shipped assets. Each
// line of the input is one command line. Long waits are cut short (an "advance" of a
// million frames is a valid command, but not a useful fuzz run) and screenshots are
// skipped: they write files where the line says, which is their job.
#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/DriveProtocol.h"
#include "app/Session.h"
#include "engine/object/Runtime.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/targets/FuzzSupport.h"

namespace palvo_fuzz {

namespace {

constexpr size_t kMaxLines = 16;

struct Game {
  std::unique_ptr<palvo::Session> session;
  std::unique_ptr<palvo::DriveProtocol> drive;
};

Game& TheGame() {
  static Game game = [] {
    palvo::AppOptions options;
    options.headless = true;
    options.assetsDir = PALVO_ASSETS_DIR;
    options.dataDir = (Scratch("drive") / "data").string();
    options.seed = 1;
    Game g;
    g.session = std::make_unique<palvo::Session>(options);
    g.session->Start();
    Quiet(g.session->Runtime());
    for (int i = 0; i < 150; ++i) g.session->Frame();  // through the preloader into the main scene
    g.drive = std::make_unique<palvo::DriveProtocol>(*g.session);
    return g;
  }();
  return game;
}

void Shorten(nlohmann::json& c, const char* key, double limit) {
  if (c.contains(key) && c[key].is_number()) c[key] = std::clamp(c[key].get<double>(), -limit, limit);
}

}  // namespace

int drive(const uint8_t* data, size_t size) {
  Game& game = TheGame();
  std::vector<std::string> lines = Lines(data, size);
  if (lines.size() > kMaxLines) lines.resize(kMaxLines);
  for (const std::string& line : lines) {
    Quiet(game.session->Runtime());  // a restart makes a new runtime with a new log
    nlohmann::json c = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (c.is_object() && c.contains("cmd") && c["cmd"].is_string()) {
      const std::string cmd = c["cmd"].get<std::string>();
      if (cmd == "screenshot") continue;
      if (cmd == "advance" || cmd == "joystick") {
        Shorten(c, "frames", 3);
        Shorten(c, "seconds", 0.05);
        (void)game.drive->Handle(c).dump();
        continue;
      }
    }
    (void)game.drive->HandleLine(line);
  }
  return 0;
}

}  // namespace palvo_fuzz
