#include "app/App.h"

#include <cstdio>
#include <iostream>

#include "app/Autoplay.h"
#include "app/DriveProtocol.h"
#include "app/Session.h"
#include "engine/assets/AssetDatabase.h"

namespace palvo {

namespace {

int Validate(Session& session) {
  engine::Runtime& rt = session.Runtime();
  auto errors = rt.Assets().ValidateAll();
  for (auto& e : errors) std::printf("%s\n", e.ToString().c_str());
  std::printf("%zu asset problem(s) in %s\n", errors.size(), rt.Assets().Root().string().c_str());
  return errors.empty() ? 0 : 1;
}

int Headless(Session& session) {
  const AppOptions& o = session.Options();
  int frames = o.frames < 0 ? 600 : o.frames;
  for (int i = 0; i < frames; ++i) session.Frame();
  std::printf("palvo: ran scene '%s' headless for %d frames (%.2f s of game time)\n", session.StartScene().c_str(),
              frames, frames * o.dt);
  return 0;
}

}  // namespace

int RunApp(const AppOptions& options) {
  Session session(options);
  // A broken start scene is one of the things validation reports, so it goes on regardless.
  bool started = session.Start();
  if (options.validateAssets) return Validate(session);
  if (!started) return 1;
  if (options.drive) {
    DriveProtocol drive(session);
    return drive.Run(std::cin, std::cout);
  }
  if (options.autoplay > 0) {
    Autoplay::Settings settings;
    settings.levels = options.autoplay;
    return Autoplay(session, settings).Run();
  }
  return Headless(session);
}

}  // namespace palvo
