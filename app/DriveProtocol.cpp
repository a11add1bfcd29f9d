/*
 * Turns JSON commands into actions on a running session, with one JSON reply for each. Run reads
 * lines and HandleLine parses them; Handle looks the command up in a table, notes actions that
 * bypass input for the recorder and turns exceptions into error replies. Act is a second way in:
 * it carries out press, call and prefs without noting them or running frames. Handlers reach the
 * game either through its Input, followed by frames so the game sees the events, or directly
 * through reflected components, the preference store and the log.
 */
#include "app/DriveProtocol.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <unordered_map>

#include <fmt/format.h>

#include "app/Recording.h"
#include "app/Session.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/SceneManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/platform/Automation.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "gui/GuiAutomation.h"

namespace palvo {

using json = nlohmann::json;
using engine::Component;
using engine::GameObject;

namespace {

// Adds the success mark last, so it replaces any "ok" already among the values. The default is an
// empty object, not null, so a bare Ok() is still an object.
json Ok(json values = json::object()) {
  values["ok"] = true;
  return values;
}
// The "error" key is what marks a failure: Press and the autoplay's Choose test for it, so no
// successful answer may carry one.
json Fail(const std::string& why) { return json{{"error", why}}; }

// References in answers are hierarchy paths (assets by their resource path).
class PathWriteContext final : public engine::WriteContext {
 public:
  // A component is described by its object's path, so a reference to an object and one to a
  // component on it read the same. The "@" sets an asset path apart from a hierarchy path. A null
  // reference gives an empty string.
  std::string DescribeRef(const engine::Object* target) const override {
    if (!target) return {};
    if (auto* go = dynamic_cast<const GameObject*>(target)) return go->transform().HierarchyPath();
    if (auto* c = dynamic_cast<const Component*>(target)) return c->transform().HierarchyPath();
    if (auto* a = dynamic_cast<const engine::ScriptableObject*>(target)) return "@" + a->assetPath;
    return target->ToString();
  }
};

// The most frames one command may run (about 4.6 hours at 60 Hz).
constexpr double kMaxFrames = 1000000;

// Replies carry saved values, log text and names from data: bad bytes in them
// are replaced, so a reply is always valid JSON.
std::string Dump(const json& reply) { return reply.dump(-1, ' ', false, json::error_handler_t::replace); }

// On false, out is untouched and the key may be missing or of another type. Advance relies on this
// to try "frames" first and then "seconds".
bool Number(const json& c, const char* key, double& out) {
  if (!c.contains(key) || !c[key].is_number()) return false;
  out = c[key].get<double>();
  return true;
}

// Every live object, the inactive ones too (windows are often hidden).
template <class F>
void ForEachObject(F&& visit) {
  // Walks depth first, a parent before its children. When visit returns false, that false passes
  // up through each level and then out of the root loop, so the whole walk stops, not just one
  // branch.
  engine::Runtime::Current().ForEachLiveRoot([&](GameObject& root) {
    std::function<bool(GameObject&)> walk = [&](GameObject& go) {
      if (!visit(go)) return false;
      for (engine::Transform* t : go.transform().Children())
        if (!walk(t->gameObject())) return false;
      return true;
    };
    return walk(root);
  });
}

}  // namespace

// A line that does not parse gets an error reply instead of an exception, so each call yields
// exactly one reply for its caller to read.
std::string DriveProtocol::HandleLine(const std::string& line) {
  json command;
  try {
    command = json::parse(line);
  } catch (const json::exception& e) {  // also numbers beyond double range (1e400)
    return Dump(Fail(std::string("not a JSON command: ") + e.what()));
  }
  return Dump(Handle(command));
}

// Both quit flags are tested before reading, so the loop ends after a quit without waiting for
// another line. Blank lines get no reply. Each reply is flushed because the other side may wait
// for it before it sends more. The result is 0 even when commands failed; failures show only in
// the replies.
int DriveProtocol::Run(std::istream& in, std::ostream& out) {
  std::string line;
  while (!quit_ && !session_.QuitRequested() && std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    out << HandleLine(line) << '\n';
    out.flush();
  }
  return 0;
}

void DriveProtocol::Frames(int n) {
  for (int i = 0; i < n; ++i) session_.Frame();
}

json DriveProtocol::Handle(const json& c) {
  // The order of the tests matters: indexing a const JSON value is valid only on an object that
  // has the key. The handlers check their own arguments in the same order.
  if (!c.is_object() || !c.contains("cmd") || !c["cmd"].is_string()) return Fail("a command is an object with \"cmd\"");
  const std::string cmd = c["cmd"].get<std::string>();
  // One row per command; a new command is a new row and a member function.
  using Handler = json (DriveProtocol::*)(const json&);
  // Built once, on the first command. Hold and release share one handler, which reads "cmd" again
  // to tell them apart.
  static const std::unordered_map<std::string, Handler> kCommands = {
      {"advance", &DriveProtocol::Advance},  {"tap", &DriveProtocol::Tap},
      {"hold", &DriveProtocol::Pointer},     {"release", &DriveProtocol::Pointer},
      {"joystick", &DriveProtocol::Joystick}, {"key", &DriveProtocol::Key},
      {"type", &DriveProtocol::Type},
      {"press", &DriveProtocol::Press},      {"call", &DriveProtocol::Call},
      {"get", &DriveProtocol::Get},          {"prefs", &DriveProtocol::Prefs},
      {"restart", &DriveProtocol::Restart},  {"state", &DriveProtocol::StateCommand},
      {"log", &DriveProtocol::LogLines},     {"screenshot", &DriveProtocol::Screenshot},
      {"quit", &DriveProtocol::Quit},
  };
  auto it = kCommands.find(cmd);
  if (it == kCommands.end()) return Fail("unknown command \"" + cmd + "\"");
  try {
    // Actions that bypass input are written down as they happen (input is recorded by
    // the Input itself), so a recorded session replays them at the same frame.
    const bool action = cmd == "press" || cmd == "call" || (cmd == "prefs" && (c.contains("set") || c.contains("delete")));
    // Noted before the handler runs, because Press runs a frame itself and a later note would fall
    // behind the frame that carries the click. Commands that are then refused are therefore noted
    // too. A prefs that only reads is not an action.
    if (action)
      if (Recorder* recorder = session_.GetRecorder()) recorder->Note(json::array({"drive", c}));
    return (this->*it->second)(c);
  } catch (const std::exception& e) {
    return Fail(cmd + " failed: " + e.what());
  }
}

// Pointer 0 stays down between commands, so a drag or long press is a hold, some advance, then a
// release. A release needs its own point as well. Tap uses the same pointer, Joystick uses pointer
// 1.
json DriveProtocol::Pointer(const json& c) {
  std::string error;
  glm::vec2 p = PointOf(c, error);
  if (!error.empty()) return Fail(error);
  auto& input = session_.Runtime().GetInput();
  if (c["cmd"] == "hold") input.PointerDown(0, p);
  else input.PointerUp(0, p);
  Frames(1);
  return Ok();
}

// Both events are queued before any frame runs, then two frames pass, as for a tap.
json DriveProtocol::Key(const json& c) {
  if (!c.contains("name") || !c["name"].is_string()) return Fail("key needs a \"name\"");
  auto& input = session_.Runtime().GetInput();
  input.KeyDown(c["name"].get<std::string>());
  input.KeyUp(c["name"].get<std::string>());
  Frames(2);
  return Ok();
}

json DriveProtocol::Type(const json& c) {
  if (!c.contains("text") || !c["text"].is_string()) return Fail("type needs a \"text\" (UTF-8)");
  // As a keyboard or an input method delivers it: one committed piece, seen next frame.
  session_.Runtime().GetInput().TypeText(c["text"].get<std::string>());
  Frames(1);
  return Ok();
}

// The handlers look up the runtime and its objects anew for each command, so nothing kept here
// points into the run that was replaced.
json DriveProtocol::Restart(const json&) {
  session_.Restart();
  return Ok();
}

// Gives State, which takes no command, the signature the table needs.
json DriveProtocol::StateCommand(const json&) { return State(); }

// The screenshotter is optional: the window and headless drive set one, while the web page and
// autoplay do not and get the refusal. It returns an empty string on success.
json DriveProtocol::Screenshot(const json& c) {
  if (!c.contains("file") || !c["file"].is_string()) return Fail("screenshot needs a \"file\"");
  if (!screenshot_) return Fail("this run has no renderer to take a screenshot with");
  std::string error = screenshot_(c["file"].get<std::string>());
  return error.empty() ? Ok() : Fail(error);
}

// Only sets the flag, so this command's own reply still goes out before Run stops.
json DriveProtocol::Quit(const json&) {
  quit_ = true;
  return Ok();
}

// For replays. It calls Click where Handle would reach Press, so no frame runs here, and nothing
// is noted a second time. A command without a usable "cmd" ends in the refusal at the bottom.
json DriveProtocol::Act(const json& c) {
  const std::string cmd = c.is_object() && c.contains("cmd") && c["cmd"].is_string() ? c["cmd"].get<std::string>() : "";
  try {
    if (cmd == "press") return Click(c);
    if (cmd == "call") return Call(c);
    if (cmd == "prefs") return Prefs(c);
  } catch (const std::exception& e) {
    return Fail(cmd + " failed: " + e.what());
  }
  // Outside the try, so the dump must not throw on bad UTF-8; the replace handler sees to that.
  return Fail("not an action: " + c.dump(-1, ' ', false, json::error_handler_t::replace));
}

// "frames" wins when both are given, and its fraction is dropped: 2.9 runs 2. Seconds are rounded
// to whole frames: at 60 Hz, 0.5 gives 30, 0.01 (0.6 of a frame) gives 1 and 0.005 gives none.
json DriveProtocol::Advance(const json& c) {
  double seconds = 0, frames = 0;
  int n = 0;
  const double dt = session_.Options().dt;
  if (Number(c, "frames", frames)) {
    if (!(frames >= 0 && frames <= kMaxFrames)) return Fail("advance: \"frames\" must be 0 to 1000000");
    n = static_cast<int>(frames);
  } else if (Number(c, "seconds", seconds)) {
    double f = std::round(seconds / dt);
    // Written as a negated range so that NaN or infinity, as from a zero dt, is refused before the
    // cast to int, which would be undefined for them.
    if (!(f >= 0 && f <= kMaxFrames)) return Fail(fmt::format("advance: \"seconds\" must be 0 to {}", kMaxFrames * dt));
    n = static_cast<int>(f);
  } else {
    return Fail("advance needs \"seconds\" or \"frames\"");
  }
  Frames(n);
  auto& t = session_.Runtime().GetTime();
  return Ok({{"frame", t.frameCount_}, {"time", t.time_}});
}

// Callers must test error, not the point, since a failed call returns a point too. Coordinates are
// not checked against the screen.
glm::vec2 DriveProtocol::PointOf(const json& c, std::string& error) const {
  double x = 0, y = 0;
  if (!Number(c, "x", x) || !Number(c, "y", y)) {
    error = "needs \"x\" and \"y\" in the 1080x1920 reference space";
    return {};
  }
  return session_.FromReference({static_cast<float>(x), static_cast<float>(y)});
}

// A path wins over "x" and "y" and stands for the centre of the object's rect. Unlike press, this
// checks neither that the object is shown nor that it is a button: the events go in at that point,
// as a finger's would.
json DriveProtocol::Tap(const json& c) {
  std::string error;
  glm::vec2 p;
  if (c.contains("path")) {
    if (!c["path"].is_string()) return Fail("tap: \"path\" must be a string");
    GameObject* go = ObjectAt(c["path"].get<std::string>());
    if (!go) return Fail("tap: no object at " + c["path"].get<std::string>());
    // The centre of the object's rect on screen, from its RectTransform's reflected operation.
    auto* rect = go->GetComponent<engine::RectTransform>();
    if (!rect) return Fail("tap: " + c["path"].get<std::string>() + " has no on-screen rect");
    p = rect->GetScreenCenter();
  } else {
    p = PointOf(c, error);
    if (!error.empty()) return Fail("tap " + error);
  }
  auto& input = session_.Runtime().GetInput();
  input.PointerDown(0, p);
  input.PointerUp(0, p);
  Frames(2);  // the down lands on one frame, the up on the next
  return Ok();
}

// Uses pointer 1, so a hold on pointer 0 can go on meanwhile. One frame passes for the touch, at
// least one with the stick pushed and one for the lift: 1 second at 60 Hz takes 62 frames.
json DriveProtocol::Joystick(const json& c) {
  double x = 0, y = 0, seconds = 0;
  if (!Number(c, "x", x) || !Number(c, "y", y) || !Number(c, "seconds", seconds))
    return Fail("joystick needs \"x\", \"y\" (a direction) and \"seconds\"");
  const double dt = session_.Options().dt;
  const double frames = std::round(seconds / dt);
  if (!(frames <= kMaxFrames)) return Fail(fmt::format("joystick: \"seconds\" must be at most {}", kMaxFrames * dt));
  // The finger goes down in the middle of the stick's area (the lower middle of the
  // screen when the scene has no stick, which is where the game puts it).
  glm::vec2 start = session_.FromReference({540.f, 1500.f});
  if (auto* stick = engine::FindObjectOfType<engine::Joystick>())
    if (auto* rect = stick->GetComponent<engine::RectTransform>()) start = rect->GetScreenCenter();
  // In double, so a huge direction still points somewhere.
  const double len = std::hypot(x, y);
  // Stays zero for a direction of almost no length, which avoids dividing by zero; the finger is
  // then held still.
  glm::vec2 dir(0.f);
  if (len > 1e-6) dir = {static_cast<float>(x / len), static_cast<float>(-y / len)};  // screen y grows downwards
  // A full push travels 15% of the screen's width, and lengths above 1 count as 1. On a 540 pixel
  // screen, x 3 and y 4 (length 5) move the finger 81 pixels, by (48.6, -64.8); x 0.3 and y 0.4
  // move it half as far.
  glm::vec2 end = start + dir * (session_.ScreenSize().x * 0.15f) * static_cast<float>(std::min(len, 1.0));
  auto& input = session_.Runtime().GetInput();
  input.PointerDown(1, start);
  Frames(1);
  input.PointerMove(1, end);
  Frames(static_cast<int>(std::max(1.0, frames)));
  input.PointerUp(1, end);
  Frames(1);
  return Ok();
}

json DriveProtocol::Press(const json& c) {
  json answer = Click(c);
  // The click's frame. It is the recorded frame that carries the press, so a replay
  // clicks (Act) and lets the recording's frames run.
  if (!answer.contains("error")) Frames(1);
  return answer;
}

// The checks go from the path inwards to the button, so the reply names the first thing in the
// way. PressOrRefusal both presses and answers: an empty string means the press was made.
json DriveProtocol::Click(const json& c) {
  if (!c.contains("path") || !c["path"].is_string()) return Fail("press needs a \"path\"");
  std::string path = c["path"].get<std::string>();
  GameObject* go = ObjectAt(path);
  // A window built at its first showing is as hidden as it was before it is built.
  if (!go && Vantor::Casual::SDK::InUnbuiltWindow(path)) return Fail("press: " + path + " is not shown");
  if (!go) return Fail("press: no object at " + path);
  if (!go->activeInHierarchy()) return Fail("press: " + path + " is not shown");
  auto* button = go->GetComponent<engine::Button>();
  if (!button) return Fail("press: " + path + " is not a button");
  if (!button->enabled()) return Fail("press: the button at " + path + " is disabled");
  if (std::string refused = button->PressOrRefusal(); !refused.empty()) return Fail("press: " + refused);
  return Ok();
}

// Splits at the first slash: "Canvas/Menu/Play" looks for "Menu/Play" under a root named "Canvas".
// Without a slash, the root itself is meant.
GameObject* DriveProtocol::ObjectAt(const std::string& path) const {
  GameObject* found = nullptr;
  std::string rootName = path.substr(0, path.find('/'));
  std::string rest = path.size() > rootName.size() ? path.substr(rootName.size() + 1) : std::string();
  engine::Runtime::Current().ForEachLiveRoot([&](GameObject& root) {
    if (root.name() != rootName) return true;
    engine::Transform* t = rest.empty() ? &root.transform() : root.transform().Find(rest);
    if (t) found = &t->gameObject();
    // True goes on to the next root, so when several share the name, the first one that holds the
    // rest of the path is taken.
    return found == nullptr;
  });
  return found;
}

// With a path, the component on that object is returned even if it is disabled or hidden. Without
// one, the first match that is active, enabled and not dying is taken, subclasses included. Every
// null result comes with error set.
Component* DriveProtocol::ComponentFor(const json& c, std::string& error) const {
  if (!c.contains("component") || !c["component"].is_string()) {
    error = "needs a \"component\" type name";
    return nullptr;
  }
  std::string typeName = c["component"].get<std::string>();
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(typeName);
  if (!type || !type->isComponent) {
    error = "unknown component type " + typeName;
    return nullptr;
  }
  if (c.contains("path")) {
    std::string path = c["path"].is_string() ? c["path"].get<std::string>() : "";
    GameObject* go = ObjectAt(path);
    if (!go) {
      error = "no object at " + path;
      return nullptr;
    }
    Component* comp = go->GetComponent(*type);
    if (!comp) error = path + " has no " + typeName;
    return comp;
  }
  Component* found = nullptr;
  ForEachObject([&](GameObject& go) {
    if (!go.activeInHierarchy()) return true;
    for (auto& comp : go.Components())
      if (!comp->IsDying() && comp->enabled() && comp->GetType().IsA(*type)) {
        found = comp.get();
        return false;
      }
    return true;
  });
  if (!found) error = "no active " + typeName;
  return found;
}

json DriveProtocol::Call(const json& c) {
  std::string error;
  Component* comp = ComponentFor(c, error);
  if (!comp) return Fail("call: " + error);
  if (!c.contains("op") || !c["op"].is_string()) return Fail("call needs an \"op\"");
  std::vector<json> args;
  if (c.contains("args")) {
    if (!c["args"].is_array()) return Fail("call: \"args\" must be a list");
    for (auto& a : c["args"]) args.push_back(a);
  }
  std::string op = c["op"].get<std::string>();
  // Looked up on the component's actual type, so asking by a base type's name still reaches a
  // subclass's operations. Overloads are told apart only by their number of arguments.
  const engine::MethodInfo* m = comp->GetType().FindMethod(op, static_cast<int>(args.size()));
  if (!m) return Fail("call: " + comp->GetType().name + " has no operation " + op + " taking " +
                      std::to_string(args.size()) + " argument(s)");
  engine::SimpleReadContext ctx;
  json result = m->invoke(comp, args, ctx);
  // Problems found in reading the arguments are collected in ctx rather than thrown, so they can
  // be checked only after the invoke.
  if (ctx.ErrorCount()) return Fail("call " + op + ": " + ctx.Joined());
  json answer = Ok();
  // An operation that returns nothing has no "result" key at all, which differs from one whose
  // result is null.
  if (m->returnsValue) answer["result"] = result;
  return answer;
}

json DriveProtocol::Get(const json& c) {
  std::string error;
  Component* comp = ComponentFor(c, error);
  if (!comp) return Fail("get: " + error);
  if (!c.contains("field") || !c["field"].is_string()) return Fail("get needs a \"field\"");
  std::string field = c["field"].get<std::string>();
  const engine::FieldInfo* f = comp->GetType().FindField(field);
  if (!f) return Fail("get: " + comp->GetType().name + " has no field " + field);
  // Makes any reference in the field come out as a path.
  PathWriteContext wc;
  return Ok({{"value", f->write(static_cast<engine::Object*>(comp), wc)}});
}

// Deletes, then sets, then reads back, so a command with both leaves the new value, and the answer
// shows what the store holds afterwards. A "delete" that is not a boolean throws, and Handle or
// Act turns that into an error reply.
json DriveProtocol::Prefs(const json& c) {
  if (!c.contains("key") || !c["key"].is_string()) return Fail("prefs needs a \"key\"");
  std::string key = c["key"].get<std::string>();
  auto& store = session_.Runtime().Prefs();
  if (c.value("delete", false)) store.DeleteKey(key);
  if (c.contains("set")) {
    const json& v = c["set"];
    // The parser holds an integer without a minus sign as unsigned, so this test guards the upper
    // end (3000000000 is refused) and the next one the lower. Both must come before the narrowing
    // cast below.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT_MAX))
      return Fail("prefs: " + v.dump() + " is beyond the int range a saved value holds");
    if (v.is_number_integer() && !v.is_number_unsigned() && v.get<int64_t>() < INT_MIN)
      return Fail("prefs: " + v.dump() + " is beyond the int range a saved value holds");
    if (v.is_number_float() && !(std::abs(v.get<double>()) <= FLT_MAX))
      return Fail("prefs: " + v.dump() + " is beyond the float range a saved value holds");
    // True for signed and unsigned integers alike. The stored type follows how the number is
    // written: 1 is saved as an int, 1.0 as a float.
    if (v.is_number_integer()) store.SetInt(key, static_cast<int>(v.get<int64_t>()));
    else if (v.is_number_float()) store.SetFloat(key, static_cast<float>(v.get<double>()));
    else if (v.is_string()) store.SetString(key, v.get<std::string>());
    else return Fail("prefs: \"set\" takes an int, a float or a string");
  }
  // Stays null when the key is not in the store, which is how a caller tells a missing value from
  // an empty string or 0.
  json value = nullptr;
  if (auto v = store.Get(key)) std::visit([&](auto&& x) { value = x; }, *v);
  return Ok({{"value", value}});
}

json DriveProtocol::State() {
  engine::Runtime& rt = session_.Runtime();
  engine::Scene* scene = rt.Scenes().GetActiveScene();
  json s = {{"scene", scene ? scene->name : ""}, {"frame", rt.GetTime().frameCount_}, {"time", rt.GetTime().time_}};
  engine::ReportState(s);
  return Ok(s);
}

// Pass "next" back as the following "since" to read on without repeats: from 10, three entries
// give 13, and none leave it at 10. Without "since", reading starts at 0.
json DriveProtocol::LogLines(const json& c) {
  double since = 0;
  if (c.contains("since") && !Number(c, "since", since)) return Fail("log: \"since\" must be a number");
  constexpr double kMaxLine = 9007199254740992.0;  // 2^53: every line number a double holds exactly
  if (!(since >= 0 && since <= kMaxLine)) return Fail("log: \"since\" must be 0 to 2^53");
  const auto first = static_cast<size_t>(since);
  auto& mem = session_.Runtime().GetLog().Memory();
  auto entries = mem.Entries(first);
  // An explicit array, so that no new lines give [] and not null.
  json lines = json::array();
  for (auto& e : entries) lines.push_back({{"level", engine::LogLevelName(e.level)}, {"text", e.text}});
  return Ok({{"lines", lines}, {"next", first + entries.size()}});
}

}  // namespace palvo
