#pragma once
// `--record FILE` and `--replay FILE`: a run written down as it plays, and played back
// headless with a state hash every N frames, so a bug report is a file and a change
// that alters play shows as a new hash. The format is in docs/replay.md.
//
// What a run needs to be played again: the seed, the frame time, the options that
// change play (language, editor, start scene), the screen size, the wall-clock date at
// the start, the saved progress as it was, and then at each frame boundary whatever
// came in: pointer, touch and key events, typed and composed text, focus loss and
// pause, a screen resize, a restart, and the drive protocol's actions that bypass
// input (call, press, prefs writes). The date the game reads while recording or replaying is the start date
// plus the session's frame time, so both runs see the same days pass.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/App.h"

namespace engine {
class Runtime;
struct InputEvent;
}  // namespace engine

namespace palvo {

class Session;

class Recorder {
 public:
  static constexpr int kFormatVersion = 1;

  /// Opens `file` for writing; nullptr and `error` when it cannot.
  static std::unique_ptr<Recorder> Open(const std::string& file, int hashEvery, std::string& error);
  /// Writes the end line (the last frame and its hash) if End was not called.
  ~Recorder();

  /// Each run of the session, after its runtime is made and before its scene loads: the
  /// first writes the header (with the saved progress as the run finds it).
  void OnRun(Session& session);
  /// Something that happened since the last frame, in order: input, pause, resize,
  /// restart, a drive action. Written with the next frame.
  void Note(nlohmann::json item);
  void OnInput(const engine::InputEvent& event);
  /// Around each frame of the session: the frame's events and length before, the hash
  /// after (every N frames).
  void BeforeFrame(Session& session, double dt);
  void AfterFrame(Session& session);
  /// The last line: frame count, final hash and the cohort the run played.
  void End(Session& session);

 private:
  Recorder(std::FILE* file, int hashEvery) : file_(file), hashEvery_(hashEvery) {}
  void Write(const nlohmann::json& line);

  std::FILE* file_;
  int hashEvery_;
  bool headerWritten_ = false;
  bool ended_ = false;
  double dt_ = 0;
  std::string startIso_;  // the wall-clock date when the recording began
  Session* session_ = nullptr;
  nlohmann::json pending_ = nlohmann::json::array();
};

/// Plays a recording headless and prints "frame=N hash=H" every recorded N frames and
/// "end frame=N hash=H" at the end, each checked against the recorded one. `options`
/// gives the assets folder; the rest comes from the file. 0 when every hash matched;
/// 1 with a message naming the first frame that differs, or the file's fault.
int RunReplay(const AppOptions& options, std::FILE* out = stdout);

/// The game's date during a recorded or replayed run: `startIso` ("yyyy-MM-dd
/// HH:mm:ss") plus the session's frame time.
void InstallSessionClock(engine::Runtime& runtime, const Session& session, const std::string& startIso);

}  // namespace palvo
