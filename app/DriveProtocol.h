#pragma once
// The automation protocol: one JSON command per line in, one JSON object per
// line out. Answers carry "ok": true and their values, or "error" — a bad
// command never ends the session.
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
class Component;
}  // namespace engine

namespace palvo {

class Session;

class DriveProtocol {
 public:
  /// `render` draws and returns the screen as a PNG written to a file (empty: no renderer).
  using Screenshotter = std::function<std::string(const std::string& file)>;

  explicit DriveProtocol(Session& session) : session_(session) {}
  void SetScreenshotter(Screenshotter fn) { screenshot_ = std::move(fn); }
  /// Runs a parsed command; the answer is one JSON object.
  nlohmann::json Handle(const nlohmann::json& command);
  /// Runs an action that bypasses input (call, press, prefs) without running a frame
  /// or recording it: how a replay repeats what a recorded session did.
  nlohmann::json Act(const nlohmann::json& command);
  /// Parses and runs one line.
  std::string HandleLine(const std::string& line);
  /// Reads commands until end of input or "quit"; returns the exit code.
  int Run(std::istream& in, std::ostream& out);
  bool QuitRequested() const { return quit_; }

 private:
  nlohmann::json Advance(const nlohmann::json& c);
  nlohmann::json Pointer(const nlohmann::json& c);  // hold and release
  nlohmann::json Key(const nlohmann::json& c);
  nlohmann::json Type(const nlohmann::json& c);  // typed text to the focused field
  nlohmann::json Restart(const nlohmann::json& c);
  nlohmann::json StateCommand(const nlohmann::json& c);
  nlohmann::json Screenshot(const nlohmann::json& c);
  nlohmann::json Quit(const nlohmann::json& c);
  nlohmann::json Tap(const nlohmann::json& c);
  nlohmann::json Joystick(const nlohmann::json& c);
  nlohmann::json Press(const nlohmann::json& c);  // the click, then its frame
  nlohmann::json Click(const nlohmann::json& c);  // the click alone
  nlohmann::json Call(const nlohmann::json& c);
  nlohmann::json Get(const nlohmann::json& c);
  nlohmann::json Prefs(const nlohmann::json& c);
  nlohmann::json State();
  nlohmann::json LogLines(const nlohmann::json& c);
  engine::GameObject* ObjectAt(const std::string& path) const;
  engine::Component* ComponentFor(const nlohmann::json& c, std::string& error) const;
  glm::vec2 PointOf(const nlohmann::json& c, std::string& error) const;
  void Frames(int n);

  Session& session_;
  Screenshotter screenshot_;
  bool quit_ = false;
};

}  // namespace palvo
