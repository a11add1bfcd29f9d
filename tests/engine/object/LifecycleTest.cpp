#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "support/TestRuntime.h"

namespace {

using namespace engine;

std::vector<std::string> g_events;

class Recorder : public Behaviour {
 public:
  static void Describe(TypeBuilder<Recorder>& t) {
    t.Base<Behaviour>();
    t.Field("label", &Recorder::label);
  }
  void Awake() override { g_events.push_back(label + ".Awake"); }
  void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
  void Start() override { g_events.push_back(label + ".Start"); }
  void Update() override {
    g_events.push_back(label + ".Update");
    if (spawnOnUpdate) {
      spawnOnUpdate = false;
      auto* go = Runtime::Current().CreateGameObject("late");
      auto* r = go->AddComponent<Recorder>();
      r->label = "late";
    }
  }
  void LateUpdate() override { g_events.push_back(label + ".LateUpdate"); }
  void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
  std::string label = "r";
  bool spawnOnUpdate = false;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }
  palvo_test::TestRuntime t;
};

TEST_F(LifecycleTest, StepsRunInFrameOrderAndStartPrecedesFirstUpdate) {
  auto* go = t.rt.CreateGameObject("a");
  auto* r = go->AddComponent<Recorder>();
  // Awake and OnEnable run at once; the label is set after, so they carry the default.
  r->label = "a";
  r->spawnOnUpdate = true;
  t.Frames(2);
  std::vector<std::string> expected = {
      "r.Awake", "r.OnEnable",
      // frame 1: start, update (spawns "late", whose Awake/OnEnable run at once), late update
      "a.Start", "a.Update", "r.Awake", "r.OnEnable", "a.LateUpdate",
      // frame 2: the late one starts before its first update
      "late.Start", "a.Update", "late.Update", "a.LateUpdate", "late.LateUpdate"};
  EXPECT_EQ(g_events, expected);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndTakesChildren) {
  auto* parent = t.rt.CreateGameObject("parent");
  auto* child = t.rt.CreateGameObject("child");
  child->transform().SetParent(&parent->transform());
  auto* rc = child->AddComponent<Recorder>();
  rc->label = "child";
  Ref<GameObject> parentRef(parent), childRef(child);
  Ref<Recorder> recRef(rc);
  t.Frames(1);
  g_events.clear();

  Destroy(parent);
  Destroy(parent);  // twice is harmless
  EXPECT_TRUE(parentRef) << "still exists until the end of the frame";
  EXPECT_TRUE(parent->IsPendingDestroy());
  t.Frames(1);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recRef);
  // It still steps through the frame it was destroyed in, then goes.
  EXPECT_EQ(g_events, (std::vector<std::string>{"child.Update", "child.LateUpdate", "child.OnDisable", "child.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyedComponentGetsNoMoreUpdatesAndSlotIsReused) {
  auto* go = t.rt.CreateGameObject("a");
  auto* r = go->AddComponent<Recorder>();
  r->label = "a";
  Ref<Recorder> ref(r);
  t.Frames(1);
  Destroy(r);
  t.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  g_events.clear();
  // A new object may take the freed slot; the old handle must still be empty.
  auto* again = go->AddComponent<Recorder>();
  again->label = "b";
  EXPECT_FALSE(ref);
  EXPECT_NE(Ref<Recorder>(again), ref);
  t.Frames(1);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "a.Update"), 0);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "b.Update"), 1);
}

TEST_F(LifecycleTest, DeactivationDisablesSubtreeAndReactivationReEnables) {
  auto* parent = t.rt.CreateGameObject("p");
  auto* child = t.rt.CreateGameObject("c");
  child->transform().SetParent(&parent->transform());
  child->AddComponent<Recorder>()->label = "c";
  t.Frames(1);
  g_events.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  t.Frames(1);
  parent->SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, FindersSeeActiveObjectsOnly) {
  auto* a = t.rt.CreateGameObject("Alpha");
  a->SetTag("Player");
  auto* b = t.rt.CreateGameObject("Beta");
  b->transform().SetParent(&a->transform());
  b->AddComponent<Recorder>();
  EXPECT_EQ(GameObject::Find("Beta"), b);
  EXPECT_EQ(GameObject::Find("Alpha/Beta"), b);
  EXPECT_EQ(GameObject::FindWithTag("Player"), a);
  EXPECT_NE(FindObjectOfType<Recorder>(), nullptr);
  b->SetActive(false);
  EXPECT_EQ(GameObject::Find("Beta"), nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 1u);
}

TEST_F(LifecycleTest, ComponentStepExceptionIsLoggedAndPlayGoesOn) {
  struct Thrower : Behaviour {
    void Update() override { throw std::runtime_error("boom"); }
  };
  auto* go = t.rt.CreateGameObject("t");
  go->AddComponent<Thrower>();
  go->AddComponent<Recorder>()->label = "after";
  t.Frames(1);
  EXPECT_TRUE(t.Logged(LogLevel::Exception, "boom"));
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "after.Update"), g_events.end());
}

TEST_F(LifecycleTest, TransformWorldPoseAndReparenting) {
  auto* a = t.rt.CreateGameObject("a");
  auto* b = t.rt.CreateGameObject("b");
  a->transform().SetPosition({10, 0, 0});
  a->transform().SetLocalEulerAngles({0, 90, 0});
  b->transform().SetPosition({10, 0, 5});
  b->transform().SetParent(&a->transform(), true);
  EXPECT_NEAR(b->transform().position().z, 5.f, 1e-4);
  EXPECT_NEAR(b->transform().localPosition().x, -5.f, 1e-4);  // +Z world is -X local after a 90° yaw
  b->transform().SetParent(nullptr, false);
  EXPECT_NEAR(b->transform().position().x, -5.f, 1e-4);
  // forward of a 90° yaw is +X
  EXPECT_NEAR(a->transform().forward().x, 1.f, 1e-4);
  a->transform().LookAt(glm::vec3(10, 0, -10));
  EXPECT_NEAR(a->transform().forward().z, -1.f, 1e-4);
  EXPECT_EQ(a->transform().Find("nope"), nullptr);
}

TEST_F(LifecycleTest, PauseHandlerThatCreatesAndDestroysRootsIsSafe) {
  // Each handler makes enough roots to grow the scene's list and destroys the
  // next root at once; the walk covers the roots there when it began, minus the gone.
  struct Spawner : Behaviour {
    void OnApplicationPause(bool) override {
      ++(*calls);
      for (int i = 0; i < 64; ++i) Runtime::Current().CreateGameObject("spawned");
      if (victim) Runtime::Current().DestroyImmediate(victim);
      victim = nullptr;
    }
    int* calls = nullptr;
    GameObject* victim = nullptr;
  };
  int calls = 0;
  std::vector<Spawner*> spawners;
  for (int i = 0; i < 3; ++i) {
    spawners.push_back(t.rt.CreateGameObject("s")->AddComponent<Spawner>());
    spawners.back()->calls = &calls;
  }
  spawners[0]->victim = &spawners[1]->gameObject();
  t.rt.SendApplicationPause(true);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(t.rt.ActiveScene()->roots.size(), 2u + 128u);
}

TEST_F(LifecycleTest, AWalkInsideAWalkKeepsEachWalksOwnRoots) {
  // A pause handler that spawns a root and then looks objects up walks the roots
  // again inside the pause walk; the outer walk must go on over its own snapshot,
  // so what the handlers spawned waits for the next walk.
  struct Finder : Behaviour {
    void OnApplicationPause(bool) override {
      ++*visits;
      if (spawned) return;
      GameObject* go = Runtime::Current().CreateGameObject("spawned");
      Finder* child = go->AddComponent<Finder>();
      child->spawned = true;
      child->visits = spawnedVisits;
      seen->push_back(FindObjectsOfType<Finder>().size());
    }
    std::vector<size_t>* seen = nullptr;
    int* visits = nullptr;
    int* spawnedVisits = nullptr;
    bool spawned = false;
  };
  std::vector<size_t> seen;
  int visits = 0, spawnedVisits = 0;
  for (int i = 0; i < 3; ++i) {
    Finder* f = t.rt.CreateGameObject("f")->AddComponent<Finder>();
    f->seen = &seen;
    f->visits = &visits;
    f->spawnedVisits = &spawnedVisits;
  }
  t.rt.SendApplicationPause(true);
  EXPECT_EQ(seen, (std::vector<size_t>{4, 5, 6}));
  EXPECT_EQ(visits, 3);
  EXPECT_EQ(spawnedVisits, 0) << "roots made during the walk were visited by it";
  t.rt.SendApplicationPause(false);  // the buffers are reused: the three spawned are roots now
  EXPECT_EQ(seen, (std::vector<size_t>{4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(visits, 6);
  EXPECT_EQ(spawnedVisits, 3);
}

TEST(RuntimeHandleTest, RefKeptPastItsRuntimeResolvesToNothingInTheNext) {
  Ref<GameObject> stale;
  {
    palvo_test::TestRuntime first;
    stale = Ref<GameObject>(first.rt.CreateGameObject("old"));
    ASSERT_TRUE(stale);
  }
  palvo_test::TestRuntime next;  // a restart: the same calls fill the same slots
  GameObject* fresh = next.rt.CreateGameObject("new");
  EXPECT_EQ(fresh->GetInstanceId().index, stale.Id().index);
  EXPECT_FALSE(stale);
  EXPECT_EQ(stale.Get(), nullptr);
}

}  // namespace
