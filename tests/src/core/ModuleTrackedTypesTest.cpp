// The standard modules are told of a component by its registered type, no longer by
// asking it with dynamic_cast (and the interface's layout finds its graphics so). That
// holds only while every registered component type, the game's included, names its C++
// base in Describe: checked here for all of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "GameTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/TextMesh.h"
#include "engine/setup/EngineTypes.h"
#include "engine/setup/StandardModules.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "support/TestRuntime.h"

namespace {

using namespace engine;

struct TypeTest {
  const TypeInfo* type;
  bool (*is)(Object*);
};
template <class T>
TypeTest Check() {
  return {&TypeOf<T>(), [](Object* o) { return dynamic_cast<T*>(o) != nullptr; }};
}

TEST(ModuleTrackedTypesTest, RegisteredBasesAgreeWithTheCppTypesForEveryTrackedType) {
  RegisterEngineTypes();
  palvo::RegisterGameTypes();
  palvo_test::TestRuntime t;
  InstallStandardModules(t.rt, /*headless=*/true);
  InstallRender(t.rt);
  const std::vector<TypeTest> tests = {
      Check<Canvas>(),   Check<Joystick>(),     Check<Collider>(), Check<Rigidbody>(), Check<Joint>(),
      Check<Animator>(), Check<Animation>(),    Check<Camera>(),   Check<Light>(),     Check<MeshRenderer>(),
      Check<TextMesh>(), Check<ParticleSystem>(),
      // the interface's layout finds what it draws the same way
      Check<Graphic>()};

  std::vector<const TypeInfo*> tracked;
  for (const RuntimeModule* m : std::vector<const RuntimeModule*>{
           t.rt.GetModule<UiSystem>(), t.rt.GetModule<PhysicsModule>(), t.rt.GetModule<AnimationModule>(),
           t.rt.GetModule<RenderModule>()}) {
    ASSERT_NE(m, nullptr);
    const auto types = m->TrackedTypes();
    EXPECT_FALSE(types.empty());
    tracked.insert(tracked.end(), types.begin(), types.end());
  }
  for (const TypeInfo* type : tracked)
    EXPECT_TRUE(std::any_of(tests.begin(), tests.end(), [&](const TypeTest& x) { return x.type == type; }))
        << type->name << " is tracked by a module but not checked here";

  int checked = 0;
  for (const TypeInfo* type : TypeRegistry::Instance().AllTypes()) {
    if (!type->isComponent || !type->factory) continue;
    std::unique_ptr<Object> made(type->factory());
    for (const TypeTest& x : tests)
      EXPECT_EQ(type->IsA(*x.type), x.is(made.get())) << type->name << " against " << x.type->name;
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
