#pragma once
// One function per parser of outside data. Each takes any bytes, must never crash,
// hang or leak on them, and returns 0 (libFuzzer's convention). They set themselves up
// on first use (types registered, a scratch folder under the system's temp directory)
// and keep the console quiet, so thousands of runs a second stay readable.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace palvo_fuzz {

/// An asset file (template, scene, configuration asset, clip, controller …), as the
/// only file beside a few shipped ones, through the loader and the validator.
int assets(const uint8_t* data, size_t size);
/// Saved-progress texts: lines of the input become the saved values of "clevel",
/// "coins", "skins", "lreward", "cday", "cohort" … (and the remote cohort answer),
/// read back the way a launch reads them.
int savedtext(const uint8_t* data, size_t size);
/// A localization file's content, parsed, looked up and formatted.
int localization(const uint8_t* data, size_t size);
/// Drive protocol lines against a running headless game on the shipped assets.
int drive(const uint8_t* data, size_t size);
/// JSON text through the asset database's reader and through nlohmann's parser, which
/// must agree on the DOM or the message.
int jsontext(const uint8_t* data, size_t size);
/// A TrueType file, as the font loader checks and opens it.
int font(const uint8_t* data, size_t size);
/// An image file (PNG and what the decoder reads), decoded.
int image(const uint8_t* data, size_t size);
/// A WAV file, decoded into a clip.
int wav(const uint8_t* data, size_t size);

struct Target {
  const char* name;
  int (*run)(const uint8_t*, size_t);
};
/// Every target, by name, for the test that replays the corpus and the regressions.
std::span<const Target> AllTargets();

}  // namespace palvo_fuzz
