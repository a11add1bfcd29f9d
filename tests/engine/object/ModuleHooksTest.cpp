// Modules hear of the components they track, and objects destroyed together go in
// the order the runtime has always deleted them (which decides the ids handed out next).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "support/TestRuntime.h"

namespace {

using namespace engine;

std::vector<std::string> g_heard;

class HookedBase : public Behaviour {
 public:
  static void Describe(TypeBuilder<HookedBase>& t) { t.Base<Behaviour>(); }
};
class HookedDerived : public HookedBase {
 public:
  static void Describe(TypeBuilder<HookedDerived>& t) { t.Base<HookedBase>(); }
};
// Registered without Describe, so without its bases.
class HookedUndescribed : public HookedBase {};
class HookedOther : public Behaviour {
 public:
  static void Describe(TypeBuilder<HookedOther>& t) { t.Base<Behaviour>(); }
};

class ListeningModule : public RuntimeModule {
 public:
  ListeningModule(std::string name, std::vector<const TypeInfo*> types)
      : name_(std::move(name)), types_(std::move(types)) {}
  void OnComponentAwake(Component& c) override { g_heard.push_back(name_ + " awake " + c.GetType().name); }
  void OnComponentDestroyed(Component& c) override { g_heard.push_back(name_ + " gone " + c.GetType().name); }
  std::vector<const TypeInfo*> TrackedTypes() const override { return types_; }

 private:
  std::string name_;
  std::vector<const TypeInfo*> types_;
};

TEST(ModuleHooksTest, AModuleHearsOfItsTypesAndTheirSubtypesOnlyInTheOrderModulesWereAdded) {
  g_heard.clear();
  palvo_test::TestRuntime t;
  t.rt.AddModule<ListeningModule>("base", std::vector<const TypeInfo*>{&TypeOf<HookedBase>()});
  t.rt.AddModule<ListeningModule>("all", std::vector<const TypeInfo*>{});
  GameObject* go = t.rt.CreateGameObject("a");
  go->AddComponent<HookedDerived>();
  go->AddComponent<HookedOther>();
  // Added once components of these types have been heard of: it is told from now on.
  t.rt.AddModule<ListeningModule>("other", std::vector<const TypeInfo*>{&TypeOf<HookedOther>()});
  go->AddComponent<HookedBase>();
  go->AddComponent<HookedUndescribed>();
  EXPECT_NE(go->GetComponent<HookedUndescribed>(), nullptr);
  EXPECT_EQ(go->GetComponents<HookedBase>().size(), 3u);
  EXPECT_EQ(go->GetComponents<HookedOther>().size(), 1u);
  t.rt.DestroyImmediate(go);
  const std::vector<std::string> expected = {
      "all awake Transform",      "base awake HookedDerived", "all awake HookedDerived", "all awake HookedOther",
      "base awake HookedBase",    "all awake HookedBase",
      // its bases unknown, every module hears of it
      "base awake HookedUndescribed", "all awake HookedUndescribed", "other awake HookedUndescribed",
      // the object's own Transform first, then its components in order
      "all gone Transform",       "base gone HookedDerived", "all gone HookedDerived",
      "all gone HookedOther",     "other gone HookedOther",  "base gone HookedBase",
      "all gone HookedBase",      "base gone HookedUndescribed", "all gone HookedUndescribed",
      "other gone HookedUndescribed"};
  EXPECT_EQ(g_heard, expected);
}

TEST(ModuleHooksTest, ObjectsDestroyedTogetherGoInTheOrderOfTheObjectListNotTheOrderAsked) {
  palvo_test::TestRuntime t;
  std::vector<GameObject*> made;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) made.push_back(t.rt.CreateGameObject(name));
  GameObject* child = t.rt.CreateGameObject("c1");
  child->transform().SetParent(&made[2]->transform());
  const uint32_t b = made[1]->GetInstanceId().index, d = made[3]->GetInstanceId().index,
                 e = made[4]->GetInstanceId().index, c1 = child->GetInstanceId().index;
  Destroy(made[4]);
  Destroy(child);
  Destroy(made[1]);
  Destroy(made[3]);
  t.Frames(1);
  EXPECT_EQ(t.rt.ObjectCount(), 3u);
  for (int i : {0, 2, 5}) EXPECT_TRUE(Ref<GameObject>(made[static_cast<size_t>(i)])) << i;
  // The list was a b c d e f c1: b goes, c1 moved to its place goes too, then d goes
  // and so does e moved to its place. Freed slots are reused last freed first.
  std::vector<uint32_t> reused;
  for (int i = 0; i < 4; ++i) reused.push_back(t.rt.CreateGameObject("n")->GetInstanceId().index);
  EXPECT_EQ(reused, (std::vector<uint32_t>{e, d, c1, b}));
}

}  // namespace
