/*
 * Puts together the modules of a run: physics, audio and UI in one call, drawing in another
 * because it needs a backend.
 */
#include "engine/setup/StandardModules.h"

#include "engine/audio/AudioModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void InstallStandardModules(Runtime& runtime, bool headless) {
  InstallPhysics(runtime);
  InstallAudio(runtime, headless);
  InstallUi(runtime);
}

RenderModule& InstallRender(Runtime& runtime, std::unique_ptr<RenderBackend> backend) {
  // Relies on InstallUi leaving an existing UI module alone, as InstallStandardModules may have
  // run already.
  InstallUi(runtime);
  return InstallRenderModule(runtime, std::move(backend));
}

}  // namespace engine
