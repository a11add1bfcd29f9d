/*
 * Runs routines, calls delayed by method name and event listeners on a small Behaviour, stepping
 * the runtime at 60 Hz and comparing what the behaviour recorded with the expected frames. A
 * routine belongs to the behaviour that starts it and ends when that is destroyed or deactivated,
 * while delayed calls and persistent listeners find their methods by the names given in Describe.
 * Marks are frame counts, apart from the negative tags and the string length that show which steps
 * ran.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/events/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Runtime.h"
#include "support/TestRuntime.h"

namespace {

using namespace engine;

class Timer : public Behaviour {
 public:
  // Only methods registered here can be reached by name. "NoSuchOperation" and "Nope" are absent,
  // which is how the tests below provoke the error for an unknown name.
  static void Describe(TypeBuilder<Timer>& t) {
    t.Base<Behaviour>();
    t.Method("Ping", &Timer::Ping);
    t.Method("Add", &Timer::Add);
    t.Method("Throw", &Timer::Throw);
  }
  Routine TwoWaits() {
    co_await WaitForSeconds(2);
    marks.push_back(Time::frameCount());
    co_await WaitForSeconds(1.5);
    marks.push_back(Time::frameCount());
  }
  Routine Inner() {
    co_await WaitForSeconds(1);
    marks.push_back(-1);
  }
  Routine Outer() {
    co_await Inner();
    marks.push_back(Time::frameCount());
  }
  Routine Forever() {
    for (;;) {
      co_await NextFrame();
      ++ticks;
    }
  }
  Routine Realtime() {
    co_await WaitForSecondsRealtime(1);
    marks.push_back(Time::frameCount());
  }
  // Stops itself on its second frame in one of several ways, then goes on
  // until its next suspension; it must never run again.
  enum class SelfStop { Deactivate, StopAll, StopOwnHandle, FromChild };
  // A stop cannot tear down a coroutine whose code is running, so it takes effect at the next
  // co_await. The mark after the stop must therefore appear, and the -99 behind the last wait must
  // not.
  Routine StopsItself(SelfStop how) {
    co_await NextFrame();
    if (how == SelfStop::FromChild) co_await ChildStopsAll();
    else Stop(how);
    // At 32 characters the text is too long for the small-string buffers of common libraries, so
    // it holds heap memory that the coroutine frame owns until it is destroyed.
    std::string local = "frame still alive after the stop";
    marks.push_back(static_cast<int>(local.size()));
    co_await NextFrame();
    marks.push_back(-99);
  }
  // Stops the awaiting parent along with itself, yet both run on: the child records -2 and
  // returns, then the parent records its 32. The co_return is also what makes this body a
  // coroutine, as it awaits nothing.
  Routine ChildStopsAll() {
    StopAllRoutines();
    marks.push_back(-2);
    co_return;
  }
  // FromChild is handled by the caller; what reaches the last branch is StopOwnHandle.
  void Stop(SelfStop how) {
    if (how == SelfStop::Deactivate) gameObject().SetActive(false);
    else if (how == SelfStop::StopAll) StopAllRoutines();
    else StopRoutine(self);
  }
  // The test fills this from StartRoutine's result. StopsItself waits a frame before reading it,
  // as the handle is not assigned while StartRoutine is still running.
  RoutineHandle self;
  void Ping() { pings.push_back(Time::frameCount()); }
  void Add(int n) { total += n; }
  void Throw() { throw std::runtime_error("boom"); }
  std::vector<int> marks, pings;
  int ticks = 0;
  int total = 0;
};

class RoutineTest : public ::testing::Test {
 protected:
  Timer* Make() { return t.rt.CreateGameObject("timer")->AddComponent<Timer>(); }
  palvo_test::TestRuntime t;
};

TEST_F(RoutineTest, ConsecutiveWaitsLandOnTheirFramesWithoutDrift) {
  Timer* timer = Make();
  timer->StartRoutine(timer->TwoWaits());
  t.Frames(240);
  // 2 s at 60 Hz is frame 120; 1.5 s more is frame 210.
  EXPECT_EQ(timer->marks, (std::vector<int>{120, 210}));
}

TEST_F(RoutineTest, AwaitedRoutineRunsAsChildThenOuterGoesOn) {
  Timer* timer = Make();
  timer->StartRoutine(timer->Outer());
  // Inner's second ends in frame 60 and Outer must go on in that same frame. The extra frame lets
  // a late resume show up as a wrong mark of 61.
  t.Frames(61);
  ASSERT_EQ(timer->marks.size(), 2u);
  EXPECT_EQ(timer->marks[0], -1);
  EXPECT_EQ(timer->marks[1], 60);
}

TEST_F(RoutineTest, TimeScaleSlowsScaledWaitsButNotRealtimeOnes) {
  Timer* timer = Make();
  Time::SetTimeScale(0.5f);
  timer->StartRoutine(timer->Realtime());
  timer->StartRoutine(timer->TwoWaits());
  t.Frames(61);
  // At half speed the first 2 s wait of TwoWaits needs 240 frames, far beyond the 61 stepped here.
  EXPECT_EQ(timer->marks, (std::vector<int>{60}));  // only the realtime one
}

TEST_F(RoutineTest, RoutinesStopWhenOwnerIsDestroyedOrDeactivated) {
  Timer* a = Make();
  Timer* b = Make();
  a->StartRoutine(a->Forever());
  b->StartRoutine(b->Forever());
  t.Frames(3);
  EXPECT_EQ(a->ticks, 3);
  Destroy(&a->gameObject());
  b->gameObject().SetActive(false);
  t.Frames(3);
  // Both routes, destroying and deactivating, must take the routine out of the scheduler. Only `b`
  // is read from here on, since `a` went with its object.
  EXPECT_EQ(t.rt.GetScheduler().RoutineCount(), 0u);
  EXPECT_EQ(b->ticks, 3);
  b->gameObject().SetActive(true);
  t.Frames(3);
  EXPECT_EQ(b->ticks, 3) << "a stopped routine never resumes";
  // An empty Routine has nothing to run, so the handle returned for it is empty too.
  EXPECT_FALSE(b->StartRoutine(Routine()));
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextSuspension) {
  using S = Timer::SelfStop;
  for (S how : {S::Deactivate, S::StopAll, S::StopOwnHandle, S::FromChild}) {
    SCOPED_TRACE(static_cast<int>(how));
    // Each way gets a fresh timer, because Deactivate leaves its object inactive and marks would
    // pile up.
    Timer* timer = Make();
    timer->self = timer->StartRoutine(timer->StopsItself(how));
    t.Frames(4);
    std::vector<int> expected{32};
    // The child's tag comes first, as the parent resumes only after the child has returned.
    if (how == S::FromChild) expected.insert(expected.begin(), -2);
    EXPECT_EQ(timer->marks, expected);
    EXPECT_FALSE(t.rt.GetScheduler().IsRunning(timer->self));
    EXPECT_EQ(t.rt.GetScheduler().RoutineCount(), 0u);
    Destroy(&timer->gameObject());
    t.Frames(1);
  }
}

TEST_F(RoutineTest, StopRoutineStopsOneAndStartOnInactiveObjectIsRefused) {
  Timer* timer = Make();
  RoutineHandle h = timer->StartRoutine(timer->Forever());
  t.Frames(2);
  timer->StopRoutine(h);
  t.Frames(2);
  EXPECT_EQ(timer->ticks, 2);
  timer->gameObject().SetActive(false);
  EXPECT_FALSE(timer->StartRoutine(timer->Forever()));
  EXPECT_TRUE(t.Logged(LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, DelayedCallsByNameRepeatAndCancel) {
  Timer* timer = Make();
  timer->Invoke("Ping", 1.0f);
  timer->InvokeRepeating("Ping", 2.0f, 0.5f);
  EXPECT_TRUE(timer->IsInvoking("Ping"));
  t.Frames(150);
  // The single call lands at 1 s, frame 60. The repeating one starts at 2 s, frame 120, and comes
  // again 0.5 s later, at 150.
  EXPECT_EQ(timer->pings, (std::vector<int>{60, 120, 150}));
  timer->CancelInvoke("Ping");
  EXPECT_FALSE(timer->IsInvoking("Ping"));
  t.Frames(60);
  // Without the cancel, frames 180 and 210 would have added two more pings.
  EXPECT_EQ(timer->pings.size(), 3u);
  timer->Invoke("NoSuchOperation", 0);
  t.Frames(1);
  EXPECT_TRUE(t.Logged(LogLevel::Error, "NoSuchOperation"));
}

TEST_F(RoutineTest, OperationsThatThrowAreContainedAndNamed) {
  // A delayed call, a repeating one and a persistent event call: none leaves the frame.
  Timer* timer = Make();
  timer->Invoke("Throw", 0);
  timer->InvokeRepeating("Throw", 0.5f, 0.5f);
  Event<> onFire;
  onFire.AddPersistentListener({Ref<GameObject>(&timer->gameObject()), "Timer", "Throw", json()});
  // 61 frames cover the immediate call and two repeats, at 0.5 s and 1 s; the event adds the
  // fourth record.
  EXPECT_NO_THROW(t.Frames(61));
  EXPECT_NO_THROW(onFire.Invoke());
  const std::string wording = "boom (in Timer.Throw on timer)";
  int records = 0;
  for (auto& e : t.rt.GetLog().Memory().Entries())
    if (e.level == LogLevel::Exception && e.text == wording) ++records;
  EXPECT_EQ(records, 1 + 2 + 1);
  EXPECT_TRUE(timer->IsInvoking("Throw")) << "a repeating call that threw keeps its schedule";
}

TEST_F(RoutineTest, PersistentListenersSurviveRemoveAllListeners) {
  Timer* timer = Make();
  Event<int> onValue;
  // The last value is the argument to pass: json(5) always calls Add(5), while an empty json
  // passes on whatever the event was invoked with.
  onValue.AddPersistentListener({Ref<GameObject>(&timer->gameObject()), "Timer", "Add", json(5)});
  onValue.AddPersistentListener({Ref<GameObject>(&timer->gameObject()), "Timer", "Add", json()});
  int runtimeCalls = 0;
  onValue.AddListener([&](int v) { runtimeCalls += v; });
  onValue.Invoke(2);
  EXPECT_EQ(timer->total, 5 + 2);  // a constant argument, then the event's own
  EXPECT_EQ(runtimeCalls, 2);
  onValue.RemoveAllListeners();
  onValue.Invoke(3);
  // Both persistent calls ran again, 5 and then 3, on top of the earlier 7; only the listener
  // added in code was removed.
  EXPECT_EQ(timer->total, 7 + 5 + 3);
  EXPECT_EQ(runtimeCalls, 2);
  // A listener whose target is gone is skipped; a missing operation is reported.
  onValue.AddPersistentListener({Ref<GameObject>(&timer->gameObject()), "Timer", "Nope", json()});
  onValue.Invoke(1);
  EXPECT_TRUE(t.Logged(LogLevel::Error, "Nope"));
}

TEST_F(RoutineTest, ListenerRemovingItselfDuringInvokeIsSafe) {
  Event<> e;
  int calls = 0;
  // Declared ahead of the listener because the lambda captures it by reference and reads it only
  // during Invoke, after AddListener has filled it in.
  Event<>::ListenerId id = 0;
  id = e.AddListener([&] {
    ++calls;
    e.RemoveListener(id);
  });
  e.AddListener([&] { ++calls; });
  e.Invoke();
  e.Invoke();
  // The first Invoke reaches both listeners, even though one removes itself midway; the second
  // reaches only the one left: 2 + 1.
  EXPECT_EQ(calls, 3);
}

}  // namespace
