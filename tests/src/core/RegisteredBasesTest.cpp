// Modules are told of a component, GetComponent<T> finds one and the interface's
// layout finds its graphics by the registry's bases, no longer by dynamic_cast. That
// holds only while every registered component type, the game's included, that lists
// its bases in Describe lists all of them: checked here against the C++ type of one of
// each. (One that lists none, or stops short of Component, goes the slow way.)
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <memory>
#include <typeindex>
#include <vector>

#include "GameTypes.h"
#include "engine/anim/AnimationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/setup/EngineTypes.h"
#include "engine/setup/StandardModules.h"
#include "engine/ui/UiSystem.h"
#include "support/TestRuntime.h"

namespace {

using namespace engine;

void CppClassAndBases(const std::type_info& type, std::vector<std::type_index>& out) {
  out.emplace_back(type);
  if (auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type)) {
    CppClassAndBases(*single->__base_type, out);
  } else if (auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&type)) {
    for (unsigned i = 0; i < multiple->__base_count; ++i) CppClassAndBases(*multiple->__base_info[i].__base_type, out);
  }
}

TEST(RegisteredBasesTest, EveryRegisteredComponentTypeListsExactlyItsCppBases) {
  RegisterEngineTypes();
  palvo::RegisterGameTypes();
  palvo_test::TestRuntime t;
  InstallStandardModules(t.rt, /*headless=*/true);
  InstallRender(t.rt);
  std::vector<const TypeInfo*> components;
  for (const TypeInfo* type : TypeRegistry::Instance().AllTypes())
    if (type->isComponent) components.push_back(type);

  int checked = 0;
  for (const TypeInfo* type : components) {
    // One whose list stops short of Component goes by dynamic_cast and to every module.
    if (!type->factory || !type->IsA(TypeOf<Component>())) continue;
    std::unique_ptr<Object> made(type->factory());
    ASSERT_EQ(std::type_index(typeid(*made)), type->cppType) << type->name;
    std::vector<std::type_index> bases;
    CppClassAndBases(typeid(*made), bases);
    for (const TypeInfo* other : components) {
      const bool cpp = std::find(bases.begin(), bases.end(), other->cppType) != bases.end();
      EXPECT_EQ(type->IsA(*other), cpp) << type->name << (cpp ? " derives from " : " does not derive from ")
                                         << other->name << " in C++";
    }
    ++checked;
  }
  EXPECT_GT(checked, 100);

  // The modules' tracked types are among those checked.
  for (const RuntimeModule* m : std::vector<const RuntimeModule*>{
           t.rt.GetModule<UiSystem>(), t.rt.GetModule<PhysicsModule>(), t.rt.GetModule<AnimationModule>(),
           t.rt.GetModule<RenderModule>()}) {
    ASSERT_NE(m, nullptr);
    const auto tracked = m->TrackedTypes();
    EXPECT_FALSE(tracked.empty());
    for (const TypeInfo* type : tracked)
      EXPECT_TRUE(std::find(components.begin(), components.end(), type) != components.end()) << type->name;
  }
}

}  // namespace
