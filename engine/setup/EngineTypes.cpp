/*
 * Asks TypeOf for the core object types directly, then lets each module register its own,
 * animation first and demo last. The results are dropped because the calls are made for their side
 * effect, so a line that looks idle here must not be removed.
 */
#include "engine/setup/EngineTypes.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/audio/AudioTypes.h"
#include "engine/demo/DemoTypes.h"
#include "engine/events/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/vcam/VcamTypes.h"

namespace engine {

void RegisterEngineTypes() {
  TypeOf<Object>();
  TypeOf<GameObject>();
  TypeOf<Component>();
  TypeOf<Behaviour>();
  TypeOf<Transform>();
  TypeOf<ScriptableObject>();
  TypeOf<TextAsset>();
  TypeOf<PersistentCall>();
  RegisterAnimationTypes();
  RegisterPhysicsTypes();
  RegisterAudioTypes();
  RegisterVcamTypes();
  RegisterUiTypes();
  RegisterRenderTypes();
  RegisterDemoTypes();
}

}  // namespace engine
