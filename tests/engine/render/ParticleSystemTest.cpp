/*
 * Tests the particle component as part of a running scene: playing when its object becomes active,
 * drawing through the camera, stopping, and acting on its object once it is done. Most tests share
 * a short one-shot effect whose particles die before its cycle ends, so that the two conditions
 * for being done can be told apart. The last test needs no scene; it feeds JSON to the component's
 * reflected fields and checks the values and the error messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/TypeInfo.h"
#include "engine/render/ParticleSystem.h"
#include "support/RenderTestScene.h"

namespace {

using namespace engine;
using palvo_test::RenderTestScene;

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { s.AddCamera("Main"); }
  // A one-shot of 12 particles living 0.3 s in a cycle of 0.5 s. Made inactive and then
  // woken, as a loaded one is, so it wakes with its settings in place.
  ParticleSystem* OneShot(ParticleSystemStopAction action) {
    GameObject* go = s.Object("Puff", {0, 1, 0});
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 12}};
    ps->startLifetime = 0.3f;
    ps->stopAction = action;
    go->SetActive(true);
    return ps;
  }
  // The first pass is that of the one camera the fixture adds.
  size_t DrawnBillboards() { return s.Recorder().passes.at(0).billboards.size(); }

  RenderTestScene s;
};

TEST_F(ParticleSystemTest, ABurstEmitsAtOnceAndDestroyWhenDoneEndsTheObjectAfterItsCycle) {
  ParticleSystem* ps = OneShot(ParticleSystemStopAction::Destroy);
  // Watches the object without keeping it alive, so it can tell afterwards whether the stop action
  // destroyed it.
  Ref<GameObject> go(&ps->gameObject());
  s.t.Frames(1);
  // The burst is set for time 0, so one frame is enough for all 12 to exist and be drawn.
  EXPECT_EQ(ps->particleCount(), 12);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(DrawnBillboards(), 12u);

  s.t.Seconds(0.4);  // the particles are gone, but the cycle is not over
  ASSERT_TRUE(go);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(DrawnBillboards(), 0u);
  // About 0.6 s in total, past the 0.5 s cycle, so both conditions now hold.
  s.t.Seconds(0.2);
  EXPECT_FALSE(go) << "destroyed once emitting ended and its last particle died";
}

TEST_F(ParticleSystemTest, StopActionsRunAfterTheLastParticle) {
  struct Case {
    ParticleSystemStopAction action;
    bool activeAfter;
    bool existsAfter;
  };
  // The same effect runs once for each stop action. A destroyed object has no active state left to
  // look at, so activeAfter is not checked for the last one.
  for (const Case& c : {Case{ParticleSystemStopAction::None, true, true},
                        Case{ParticleSystemStopAction::Disable, false, true},
                        Case{ParticleSystemStopAction::Destroy, false, false}}) {
    ParticleSystem* ps = OneShot(c.action);
    Ref<GameObject> go(&ps->gameObject());
    // Twice the cycle and more than three lifetimes, so the action has run by now.
    s.t.Seconds(1);
    SCOPED_TRACE(static_cast<int>(c.action));
    EXPECT_EQ(static_cast<bool>(go), c.existsAfter);
    // The component goes with its object, so ps may be used only while the object still exists.
    if (go) {
      EXPECT_EQ(go->activeSelf(), c.activeAfter);
      EXPECT_FALSE(ps->isPlaying());
      // Clears the object away so the next case starts without it.
      Destroy(go.Get());
      s.t.Frames(1);
    }
  }
}

TEST_F(ParticleSystemTest, StopLetsTheLiveOnesFinishAndDeactivationClears) {
  GameObject* go = s.Object("Fountain");
  auto* ps = go->AddComponent<ParticleSystem>();  // looping, 10 a second, 5 s lives
  s.t.Seconds(1);
  // About 10 after one second at 10 a second; the check asks only for more than 5 so as not to
  // depend on frame timing.
  const int alive = ps->particleCount();
  EXPECT_GT(alive, 5);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  s.t.Seconds(1);
  // The count can be compared exactly because the oldest particle is about 2 s old, well under its
  // 5 s life.
  EXPECT_EQ(ps->particleCount(), alive) << "no new ones, the old ones live on";

  go->SetActive(false);
  // No frame runs in between: deactivating removes the particles at once.
  EXPECT_EQ(ps->particleCount(), 0);
  go->SetActive(true);  // plays on enable again
  s.t.Seconds(0.5);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0);
}

TEST(ParticleSystemDataTest, RangesAndBurstsReadTheirFormsAndNameWhatIsWrong) {
  palvo_test::TestRuntime t;
  const TypeInfo& type = TypeOf<ParticleSystem>();
  // One field, one JSON value and what should follow. The range is that of startSize in every
  // case, so the burst rows also show that reading bursts leaves it alone.
  struct Case {
    const char* field;
    const char* value;
    float min, max;      // startSize afterwards
    const char* error;   // fragment of the message, or "" for none
  };
  for (const Case& c : {Case{"startSize", "2", 2, 2, ""}, Case{"startSize", "[1, 3]", 1, 3, ""},
                        Case{"startSize", R"({"min": 0.5, "max": 1.5})", 0.5f, 1.5f, ""},
                        Case{"startSize", R"("big")", 1, 1, "expected a number, [min, max]"},
                        Case{"startSize", "[1, 2, 3]", 1, 1, "expected a number, [min, max]"},
                        Case{"bursts", R"([{"time": 0.5, "count": 7}])", 1, 1, ""},
                        Case{"bursts", R"([{"time": 0.5, "cnt": 7}])", 1, 1, "unknown field of a burst"}}) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value);
    // A new component for each case, so a refused value must leave startSize at its default of 1
    // to 1.
    ParticleSystem ps;
    SimpleReadContext ctx;
    // Goes through the reflected field, as data from a file would, and problems gather in the
    // context instead of being thrown.
    type.FindField(c.field)->read(static_cast<Object*>(&ps), json::parse(c.value), ctx);
    if (*c.error) EXPECT_NE(ctx.Joined().find(c.error), std::string::npos) << ctx.Joined();
    else EXPECT_EQ(ctx.ErrorCount(), 0) << ctx.Joined();
    EXPECT_FLOAT_EQ(ps.startSize.min, c.min);
    EXPECT_FLOAT_EQ(ps.startSize.max, c.max);
  }
  // The table looks only at startSize and errors, so the values read into a burst are checked
  // here.
  ParticleSystem ps;
  SimpleReadContext ctx;
  type.FindField("bursts")->read(static_cast<Object*>(&ps), json::parse(R"([{"time": 0.5, "count": 7}])"), ctx);
  ASSERT_EQ(ps.bursts.size(), 1u);
  EXPECT_FLOAT_EQ(ps.bursts[0].time, 0.5f);
  EXPECT_EQ(ps.bursts[0].count, 7);
}

}  // namespace
