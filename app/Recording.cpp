/*
 * Turns a session into a file of JSON lines and plays such a file back, comparing state hashes.
 * While recording, input and actions collect in a pending list, and the next frame that has
 * something to say flushes them as one line; hashes and the end line come between and after.
 * Replay rebuilds a session from the header line, runs the unlisted frames in between, applies
 * each line's items just before the frame they name, and hashes at the same points. Both sides
 * install the same session-driven clock, and the item lists built on one side must match what the
 * other side reads by position.
 */
#include "app/Recording.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include <fmt/format.h>

#include "app/DriveProtocol.h"
#include "app/Session.h"
#include "app/StateHash.h"
#include "core/DateTime.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "services/VantorAbTestManager.h"

namespace palvo {

using json = nlohmann::json;
namespace fs = std::filesystem;
using Vantor::Casual::SDK::DateTime;

namespace {

// Zero-padded to whole seconds, e.g. 2024-03-05 07:08:09; the fraction is dropped. The recorder
// parses its own clock back from this text too, so recording and replay start from the same
// instant.
std::string IsoText(const DateTime& d) {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute(),
                     d.Second());
}

// Saved values as [key, kind, value]; JSON has no infinities, so they are words.
json SnapshotOf(const engine::KeyValueStore& store) {
  json out = json::array();
  for (const auto& [key, value] : store.Entries()) {
    // The last branch takes the value as a string without a test, so a new value type in the store
    // needs its own branch here and in WriteSnapshot.
    if (auto* i = std::get_if<int>(&value)) {
      out.push_back({key, "int", *i});
    } else if (auto* f = std::get_if<float>(&value)) {
      if (std::isinf(*f)) out.push_back({key, "float", *f > 0 ? "inf" : "-inf"});
      else out.push_back({key, "float", *f});
    } else {
      out.push_back({key, "string", std::get<std::string>(value)});
    }
  }
  return out;
}

// The snapshot into a fresh store file; "" or why not.
std::string WriteSnapshot(const json& snapshot, const fs::path& file) {
  if (!snapshot.is_array()) return "\"prefs\" is not a list";
  auto store = engine::KeyValueStore::Open(file);
  for (const json& e : snapshot) {
    if (!e.is_array() || e.size() != 3 || !e[0].is_string() || !e[1].is_string())
      return "a \"prefs\" entry is not [key, kind, value]: " + e.dump();
    const std::string key = e[0].get<std::string>(), kind = e[1].get<std::string>();
    const json& v = e[2];
    // The kind decides the setter, not the JSON number's look: a float entry may hold 3 and is
    // still stored as a float, while an int entry holding 3.0 is refused.
    if (kind == "int" && v.is_number_integer()) store->SetInt(key, v.get<int>());
    else if (kind == "float" && v.is_number()) store->SetFloat(key, v.get<float>());
    else if (kind == "float" && v.is_string() && (v == "inf" || v == "-inf"))
      store->SetFloat(key, v == "inf" ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
    else if (kind == "string" && v.is_string()) store->SetString(key, v.get<std::string>());
    else return "a \"prefs\" entry has a value that is not its kind: " + e.dump();
  }
  // Checked after the writes, so a store that could not reach its file fails the replay here
  // instead of letting it start from missing progress.
  return store->IsPersistent() ? "" : "the replay's store could not be written at " + file.string();
}

// The order of the values is the contract with Apply, which reads them by index: a pointer item is
// kind, id, x, y, so x is at 2 and y at 3.
json EventItem(const engine::InputEvent& e) {
  using K = engine::InputEvent::Kind;
  switch (e.kind) {
    case K::PointerDown: return {"down", e.id, e.position.x, e.position.y};
    case K::PointerMove: return {"move", e.id, e.position.x, e.position.y};
    case K::PointerUp: return {"up", e.id, e.position.x, e.position.y};
    case K::PointerCancel: return {"cancel", e.id};
    case K::KeyDown: return {"keydown", e.key};
    case K::KeyUp: return {"keyup", e.key};
    case K::FocusLost: return {"focuslost"};
    case K::Text: return {"text", e.key};
    case K::Composition: return {"compose", e.key, e.cursor};
  }
  // Reached by a kind the switch does not list. Replay stops on such an item with an unknown kind
  // message, so a new input kind needs a case here and a branch in Apply.
  return {"unknown"};
}

// One recorded item applied to the replaying session; "" or why it cannot be.
std::string Apply(const json& e, Session& session, DriveProtocol& drive) {
  // Only the kind is checked here. A missing or mistyped value further on makes at() or get()
  // throw a JSON exception, which RunReplay catches and reports with the line number.
  if (!e.is_array() || e.empty() || !e[0].is_string()) return "an event is not a list starting with its kind";
  const std::string kind = e[0].get<std::string>();
  engine::Input& input = session.Runtime().GetInput();
  auto point = [&] { return glm::vec2(e.at(2).get<float>(), e.at(3).get<float>()); };
  if (kind == "down") input.PointerDown(e.at(1).get<int>(), point());
  else if (kind == "move") input.PointerMove(e.at(1).get<int>(), point());
  else if (kind == "up") input.PointerUp(e.at(1).get<int>(), point());
  else if (kind == "cancel") input.PointerCancel(e.at(1).get<int>());
  else if (kind == "keydown") input.KeyDown(e.at(1).get<std::string>());
  else if (kind == "keyup") input.KeyUp(e.at(1).get<std::string>());
  else if (kind == "focuslost") input.FocusLost();
  else if (kind == "text") input.TypeText(e.at(1).get<std::string>());
  else if (kind == "compose") input.Compose(e.at(1).get<std::string>(), e.at(2).get<int>());
  else if (kind == "pause") session.SendPause(e.at(1).get<bool>());
  else if (kind == "screen") session.SetScreenSize({e.at(1).get<float>(), e.at(2).get<float>()});
  else if (kind == "restart") session.Restart();
  else if (kind == "drive") drive.Act(e.at(1));
  else return "unknown event kind \"" + kind + "\"";
  return "";
}

}  // namespace

// The clock follows the session's elapsed frame time, floored: at 59.98 seconds it still reads
// start plus 59. A start text that does not parse, such as an empty one, counts from the minimum
// date. The source keeps a pointer to the session, so the session must live as long as the date is
// read through it.
void InstallSessionClock(engine::Runtime&, const Session& session, const std::string& startIso) {
  const DateTime start = DateTime::Parse(startIso).value_or(DateTime::MinValue());
  const Session* s = &session;
  DateTime::SetNowSource([start, s] { return start.AddSeconds(static_cast<int64_t>(std::floor(s->Elapsed()))); });
}

// ---- Recorder ---------------------------------------------------------------------------

std::unique_ptr<Recorder> Recorder::Open(const std::string& file, int hashEvery, std::string& error) {
  std::FILE* f = std::fopen(file.c_str(), "w");
  if (!f) {
    error = "cannot write the recording " + file;
    return nullptr;
  }
  // Zero or a negative interval becomes 60, which also keeps the modulo in AfterFrame from
  // dividing by zero.
  return std::unique_ptr<Recorder>(new Recorder(f, hashEvery > 0 ? hashEvery : 60));
}

// Ending here hashes the session's runtime, so unless End was called before, the session must
// still be alive. A recorder that never saw a run writes no end line.
Recorder::~Recorder() {
  if (!ended_ && session_) End(*session_);
  if (file_) std::fclose(file_);
}

void Recorder::Write(const json& line) {
  // Text that is not valid UTF-8 gets replacement characters; the default handler would throw and
  // lose the line.
  const std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace);
  std::fputs(text.c_str(), file_);
  std::fputc('\n', file_);
  // A recording is most wanted after a crash: each line reaches the file at once.
  std::fflush(file_);
}

// Called again after each restart. The header is written once, but the new runtime has its own
// input, so the observer must be set every time.
void Recorder::OnRun(Session& session) {
  session_ = &session;
  engine::Runtime& rt = session.Runtime();
  if (!headerWritten_) {
    const AppOptions& o = session.Options();
    dt_ = o.dt;
    // Read before InstallSessionClock below replaces the source of Now, so this is still the date
    // from outside the recording.
    startIso_ = IsoText(DateTime::Now());
    // Session::Start stores a chosen cohort in the prefs before it calls this, so the snapshot
    // carries it and the header needs no cohort field.
    Write({{"palvo_record", kFormatVersion},
           {"seed", o.seed},
           {"dt", o.dt},
           {"hashEvery", hashEvery_},
           {"lang", rt.GetApplication().SystemLanguage()},
           {"editor", o.editor},
           {"scene", o.scene},
           {"ads", o.ads},
           {"adsSeconds", o.adsSeconds},
           {"screen", {session.ScreenSize().x, session.ScreenSize().y}},
           {"date", startIso_},
           {"prefs", SnapshotOf(rt.Prefs())}});
    headerWritten_ = true;
  }
  InstallSessionClock(rt, session, startIso_);
  rt.GetInput().SetObserver([this](const engine::InputEvent& e) { OnInput(e); });
}

void Recorder::Note(json item) {
  if (!ended_) pending_.push_back(std::move(item));
}

void Recorder::OnInput(const engine::InputEvent& event) { Note(EventItem(event)); }

// Session::Frame has already counted the frame, so an item noted after frame 4 is written under 5
// and replay applies it before playing 5. A frame with no items and the usual length leaves no
// line; replay fills such gaps itself.
void Recorder::BeforeFrame(Session& session, double dt) {
  if (ended_ || (pending_.empty() && dt == dt_)) return;
  json line = {{"f", session.FrameIndex()}};
  if (dt != dt_) line["dt"] = dt;
  line["e"] = std::move(pending_);
  pending_ = json::array();
  Write(line);
}

void Recorder::AfterFrame(Session& session) {
  // With an interval of 60, frames 60, 120 and so on get a hash line. It follows the same frame's
  // event line, if there is one.
  if (ended_ || session.FrameIndex() % static_cast<uint64_t>(hashEvery_) != 0) return;
  Write({{"f", session.FrameIndex()}, {"hash", HashText(HashGameState(session.Runtime()))}});
}

void Recorder::End(Session& session) {
  // Makes a second call, such as the destructor's, harmless; afterwards Note, BeforeFrame and
  // AfterFrame also do nothing.
  if (ended_) return;
  // What came after the last frame goes with the end line: actions (a call, a restart)
  // took effect at once and are in the final hash; input would only have been seen by a
  // next frame.
  json line = {{"end", session.FrameIndex()},
               {"hash", HashText(HashGameState(session.Runtime()))},
               {"cohort", Vantor::AppSDK::VantorAbTestManager::GetActiveCohortName()}};
  if (!pending_.empty()) line["e"] = std::move(pending_);
  pending_ = json::array();
  Write(line);
  ended_ = true;
}

// ---- Replay -----------------------------------------------------------------------------

int RunReplay(const AppOptions& cli, std::FILE* out) {
  auto fail = [&](const std::string& why) {
    std::fprintf(stderr, "palvo: replay %s: %s\n", cli.replay.c_str(), why.c_str());
    return 1;
  };
  std::ifstream in(cli.replay);
  if (!in) return fail("cannot read the file");
  std::string text;
  if (!std::getline(in, text)) return fail("the file is empty");
  // With exceptions off, broken JSON gives a discarded value, which fails the object test below.
  const json header = json::parse(text, nullptr, false);
  if (!header.is_object() || !header.contains("palvo_record")) return fail("line 1 is not a palvo recording's header");
  if (header["palvo_record"] != Recorder::kFormatVersion)
    return fail("format version " + header["palvo_record"].dump() + "; this build reads version " +
                std::to_string(Recorder::kFormatVersion));

  AppOptions o;
  o.assetsDir = cli.assetsDir;
  o.headless = true;
  std::string startIso;
  glm::vec2 screen{540.f, 960.f};
  try {
    o.seed = header.at("seed").get<uint64_t>();
    o.dt = header.at("dt").get<double>();
    o.language = header.value("lang", "");
    o.editor = header.value("editor", false);
    o.scene = header.value("scene", "");
    o.ads = header.value("ads", "");
    o.adsSeconds = header.value("adsSeconds", 2.0);
    startIso = header.value("date", "");
    if (header.contains("screen")) screen = {header["screen"].at(0).get<float>(), header["screen"].at(1).get<float>()};
  } catch (const json::exception& e) {
    return fail(std::string("line 1: ") + e.what());
  }
  if (!(o.dt > 0)) return fail("line 1: the frame time must be positive");

  // The process id keeps replays running side by side apart, and what an earlier process with the
  // same id left behind is removed first. Errors are ignored here; WriteSnapshot reports a store
  // it could not write.
  const fs::path dir = fs::temp_directory_path() / ("palvo_replay_" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  o.dataDir = dir.string();
  // Declared before the session, so it is destroyed after it: the session closes its files first,
  // then the folder goes. This also covers the early returns.
  struct Cleanup {
    fs::path dir;
    ~Cleanup() {
      std::error_code e;
      fs::remove_all(dir, e);
    }
  } cleanup{dir};
  if (std::string why = WriteSnapshot(header.value("prefs", json::array()), dir / "prefs.db"); !why.empty())
    return fail("line 1: " + why);

  Session session(o);
  session.SetScreenSize(screen);
  // Must be set before Start, which calls the hook ahead of loading the scene. A replayed restart
  // goes through Start again and so installs the clock again.
  session.SetRunHook([&session, startIso](engine::Runtime& rt) { InstallSessionClock(rt, session, startIso); });
  if (!session.Start()) return fail("the start scene could not be loaded");
  DriveProtocol drive(session);
  // Plays the frames the recording left out because nothing happened in them; does nothing when
  // the frame is already reached.
  auto runTo = [&](uint64_t frame) {
    while (session.FrameIndex() < frame) session.Frame();
  };

  int differing = 0;
  // Prints each hash but names only the first mismatch, since later ones often just follow from
  // it. Replay goes on and the count decides the exit code.
  auto check = [&](const char* label, uint64_t frame, const std::string& recorded) {
    const std::string now = HashText(HashGameState(session.Runtime()));
    std::fprintf(out, "%sframe=%llu hash=%s\n", label, static_cast<unsigned long long>(frame), now.c_str());
    if (now != recorded) {
      if (differing == 0)
        std::fprintf(stderr, "palvo: replay differs from the recording first at frame %llu (recorded %s)\n",
                     static_cast<unsigned long long>(frame), recorded.c_str());
      ++differing;
    }
  };

  bool ended = false;
  int lineNo = 1;
  while (std::getline(in, text)) {
    ++lineNo;
    // Blank lines are skipped but still counted, so reported line numbers match the file.
    if (text.empty()) continue;
    const json line = json::parse(text, nullptr, false);
    try {
      if (line.is_discarded() || !line.is_object()) return fail("line " + std::to_string(lineNo) + " is not JSON");
      // Items on the end line are applied without playing another frame, as End hashed the state
      // after them.
      if (line.contains("end")) {
        const uint64_t frame = line["end"].get<uint64_t>();
        runTo(frame);
        for (const json& e : line.value("e", json::array()))
          if (std::string why = Apply(e, session, drive); !why.empty())
            return fail("line " + std::to_string(lineNo) + ": " + why);
        check("end ", frame, line.value("hash", ""));
        const std::string cohort = Vantor::AppSDK::VantorAbTestManager::GetActiveCohortName();
        if (line.contains("cohort") && line["cohort"] != cohort) {
          std::fprintf(stderr, "palvo: replay played cohort \"%s\"; the recording played %s\n", cohort.c_str(),
                       line["cohort"].dump().c_str());
          ++differing;
        }
        ended = true;
        break;
      }
      const uint64_t frame = line.at("f").get<uint64_t>();
      // An event line must name a frame not yet played. Frame 0 is refused too, which keeps frame
      // - 1 below from wrapping around. A hash line may name the current frame, because the event
      // line for that frame has just played it.
      if (frame <= session.FrameIndex() && !line.contains("hash"))
        return fail("line " + std::to_string(lineNo) + ": frame " + std::to_string(frame) + " is out of order");
      if (line.contains("hash")) {
        runTo(frame);
        check("", frame, line["hash"].get<std::string>());
        continue;
      }
      // For a line with frame 5 this stops after 4; the items go in, and the Frame call below
      // plays 5 with the line's own length or the header's.
      runTo(frame - 1);
      for (const json& e : line.value("e", json::array()))
        if (std::string why = Apply(e, session, drive); !why.empty())
          return fail("line " + std::to_string(lineNo) + ": " + why);
      session.Frame(line.value("dt", o.dt));
    } catch (const json::exception& e) {
      return fail("line " + std::to_string(lineNo) + ": " + e.what());
    }
  }
  if (!ended) {
    // A run that was killed or crashed has no end line; its frames still replay.
    std::fprintf(out, "last frame=%llu hash=%s\n", static_cast<unsigned long long>(session.FrameIndex()),
                 HashText(HashGameState(session.Runtime())).c_str());
    // A missing end line is reported but is no failure by itself; the exit code still depends on
    // the hashes that were there.
    std::fprintf(stderr, "palvo: replay: the recording has no end line (the recorded run ended early)\n");
  }
  if (differing) std::fprintf(stderr, "palvo: replay: %d hash(es) differ from the recording\n", differing);
  return differing ? 1 : 0;
}

}  // namespace palvo
