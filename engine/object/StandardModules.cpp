#include "engine/object/StandardModules.h"

#include "engine/audio/AudioModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void InstallStandardModules(Runtime& runtime, bool headless, std::unique_ptr<RenderBackend> render) {
  InstallPhysics(runtime);
  InstallAudio(runtime, headless);
  InstallUi(runtime);
  InstallRender(runtime, std::move(render));
}

}  // namespace engine
