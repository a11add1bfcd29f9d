// palvo: the game in a window, headless, under the drive protocol, or checking assets.
#include <csignal>

#include <CLI/CLI.hpp>

#include "app/App.h"

// Each option writes straight into a field of the options, so one left out keeps that field's
// default. Values are checked during the parse, before the game starts, and RunApp's result
// becomes the exit code.
int main(int argc, char** argv) {
  // Past a file-size limit a write fails with EFBIG, which the stores report,
  // instead of the signal killing the game without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  // Declared before the parser, which holds references to these fields and fills them in during
  // the parse.
  palvo::AppOptions options;
  CLI::App cli{"palvo: steer, carry, deliver"};
  cli.add_flag("--headless", options.headless, "No window and no audio device; fixed simulated frame time");
  // The folder must already exist or the parse fails; --data-dir below has no such check.
  cli.add_option("--assets", options.assetsDir, "The assets folder")->check(CLI::ExistingDirectory);
  cli.add_option("--data-dir", options.dataDir, "Where saved progress lives");
  cli.add_option("--seed", options.seed, "Seed of the run's random numbers");
  // Zero is refused as well as negative numbers, so simulated time moves forward.
  cli.add_option("--dt", options.dt, "Headless frame time in seconds")->check(CLI::PositiveNumber);
  cli.add_option("--frames", options.frames, "Run this many frames, then quit");
  cli.add_option("--lang", options.language, "Language name or code, instead of the system's");
  cli.add_flag("--editor", options.editor, "Run as the editor would (developer tools, fake ads)");
  cli.add_flag("--validate-assets", options.validateAssets, "Load every asset and report what is broken");
  cli.add_option("--scene", options.scene, "Start in this scene instead of the start scene");
  cli.add_option("--screenshot", options.screenshot, "After the frames, write a PNG of the screen here");
  cli.add_flag("--drive", options.drive, "Read automation commands on stdin, answer on stdout");
  cli.add_option("--autoplay", options.autoplay, "Play this many levels with the built-in player");
  cli.add_option("--ads", options.ads,
                 "Install simulated ads whose rewarded videos end as: watched, canceled, failed or unavailable")
      ->check(CLI::IsMember({"watched", "canceled", "failed", "unavailable"}));
  // Zero is allowed here, unlike --dt.
  cli.add_option("--ads-seconds", options.adsSeconds, "How long a simulated ad plays (real seconds)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--cohort", options.cohort, "Store this cohort as the player's before starting (QA cohorts: see README)");
  cli.add_option("--width", options.width, "Headless screen width in pixels")->check(CLI::PositiveNumber);
  cli.add_option("--height", options.height, "Headless screen height in pixels")->check(CLI::PositiveNumber);
  cli.add_option("--record", options.record, "Write this run down (seed, saved progress, every frame's input) to FILE");
  // A replay reads its file, so the file must be there; --record takes a path that need not exist
  // yet.
  cli.add_option("--replay", options.replay, "Play a recording headless and check its state hashes")
      ->check(CLI::ExistingFile);
  cli.add_option("--hash-every", options.hashEvery, "Frames between the state hashes of a recording")
      ->check(CLI::PositiveNumber);
  // On a bad option the macro prints the message and returns from main with the parser's exit
  // code; --help also ends here, with code 0. RunApp is then not reached.
  CLI11_PARSE(cli, argc, argv);
  return palvo::RunApp(options);
}
