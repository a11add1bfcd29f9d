/*
 * Checks the singleton bases and the static logger against a live runtime, mostly through the log
 * entries they leave. Every test builds its own TestRuntime, and the singletons and the logger
 * work against it without being handed it, so that object has to exist before they are touched.
 * Objects marked for destruction last until a frame ends, which is why the tests step a frame
 * before they expect one to be gone.
 */
#include <gtest/gtest.h>

#include <thread>

#include "core/GenericMBSingletone.h"
#include "core/PersistentSingleton.h"
#include "core/SdkLogger.h"
#include "core/SimpleSingletone.h"
#include "support/TestRuntime.h"

namespace {

using namespace Vantor::AppSDK::Core;
using engine::LogLevel;

class AudioManager : public GenericMBSingletone<AudioManager> {
 public:
  static void Describe(engine::TypeBuilder<AudioManager>& t) { t.Base<GenericMBSingletone<AudioManager>>(); }
  int awakes = 0;

 protected:
  void OnAwake() override { ++awakes; }
};

class ServicesHub : public PersistentSingleton<ServicesHub> {
 public:
  static void Describe(engine::TypeBuilder<ServicesHub>& t) { t.Base<PersistentSingleton<ServicesHub>>(); }
  int awakes = 0, starts = 0;

 protected:
  void OnAwake() override { ++awakes; }
  void OnStart() override { ++starts; }
};

// Counts its constructions; the plain int is read again only after the threads of the test have
// been joined.
struct Counter {
  Counter() { ++made; }
  static inline int made = 0;
};

TEST(SingletonTest, SecondSceneSingletonIsDestroyedWithErrorAndBothAwake) {
  palvo_test::TestRuntime t;
  auto* first = t.rt.CreateGameObject("Audio")->AddComponent<AudioManager>();
  auto* dupObject = t.rt.CreateGameObject("AudioCopy");
  auto* second = dupObject->AddComponent<AudioManager>();
  EXPECT_EQ(AudioManager::Instance(), first);
  EXPECT_EQ(first->awakes, 1);
  // The duplicate has run its own OnAwake too, so a hook in such a class must cope with running on
  // an object about to be destroyed.
  EXPECT_EQ(second->awakes, 1);
  EXPECT_TRUE(t.Logged(LogLevel::Info, "GenericMBSingletone: new instance created. type=AudioManager"));
  EXPECT_TRUE(t.Logged(LogLevel::Error,
                       "Dublicated singleton was automatically destroyed. You should have only one singleton of each "
                       "type on the scene. Destroyed singleton: AudioManager on object AudioCopy"));
  // The Ref is taken while the object still lives; after the frame the raw dupObject pointer
  // dangles and only the Ref can be asked.
  engine::Ref<engine::GameObject> dup(dupObject);
  EXPECT_TRUE(dup) << "the duplicate goes at the end of the frame";
  t.Frames(1);
  EXPECT_FALSE(dup);
  EXPECT_TRUE(AudioManager::InstanceExist());

  engine::Destroy(&first->gameObject());
  t.Frames(1);
  EXPECT_FALSE(AudioManager::InstanceExist());
  EXPECT_EQ(AudioManager::Instance(), nullptr);
}

// The first runtime ends with its manager still alive, so the instance has to be dropped with the
// runtime and not just through Destroy.
TEST(SingletonTest, StateIsPerRun) {
  {
    palvo_test::TestRuntime t;
    t.rt.CreateGameObject("Audio")->AddComponent<AudioManager>();
    EXPECT_TRUE(AudioManager::InstanceExist());
  }
  palvo_test::TestRuntime t;
  EXPECT_FALSE(AudioManager::InstanceExist());
}

TEST(SingletonTest, PersistentInstanceIsMadeOnceAndSurvivesSceneLoads) {
  palvo_test::TestRuntime t;
  EXPECT_FALSE(ServicesHub::InstanceExist());
  // Unlike the scene singleton, which gives null when there is none, Instance() here creates the
  // object, names it after the type and puts it in the persistent scene.
  ServicesHub* hub = ServicesHub::Instance();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->gameObject().name(), "ServicesHub");
  EXPECT_EQ(hub->gameObject().scene(), &t.rt.PersistentScene());
  EXPECT_EQ(ServicesHub::Instance(), hub);
  size_t made = t.rt.GetLog().Memory().Entries().size();
  (void)made;
  // Instance() has been called twice by now; a count of one shows that the second call found the
  // first object.
  int logged = 0;
  for (auto& e : t.rt.GetLog().Memory().Entries())
    if (e.text == "[Vantor] PersistentSingleton: new instance created. type=ServicesHub") ++logged;
  EXPECT_EQ(logged, 1);
  t.Frames(1);
  EXPECT_EQ(hub->starts, 1);

  // A later one is destroyed silently and does not run its hook.
  auto* dupObject = t.rt.CreateGameObject("Other");
  auto* dup = dupObject->AddComponent<ServicesHub>();
  // Read before the frame runs, because dup is destroyed at its end.
  EXPECT_EQ(dup->awakes, 0);
  engine::Ref<engine::GameObject> dupRef(dupObject);
  t.Frames(1);
  EXPECT_FALSE(dupRef);
  EXPECT_EQ(ServicesHub::Instance(), hub);
}

TEST(SingletonTest, SimpleSingletoneIsMadeOnceAcrossThreads) {
  palvo_test::TestRuntime t;
  // The count is static and outlives a runtime, so it is reset for a process that runs this test
  // more than once.
  Counter::made = 0;
  EXPECT_FALSE(SimpleSingletone<Counter>::InstanceExist());
  std::vector<std::thread> threads;
  // Sized up front so that each thread writes its own element and the vector never reallocates
  // under them; i is captured by value for the same reason.
  std::vector<Counter*> seen(8);
  for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &SimpleSingletone<Counter>::Instance(); });
  for (auto& th : threads) th.join();
  EXPECT_EQ(Counter::made, 1);
  for (Counter* c : seen) EXPECT_EQ(c, seen[0]);
  EXPECT_TRUE(t.Logged(LogLevel::Info, "[Vantor] SimpleSingletone: new instance created. type=Counter"));
}

TEST(SdkLoggerTest, PrefixLevelsAndSwitch) {
  palvo_test::TestRuntime t;
  auto& mem = t.rt.GetLog().Memory();
  SdkLogger::Info("x");
  SdkLogger::Warning("x");
  SdkLogger::Exception("y", std::runtime_error("bad"));
  auto e = mem.Entries();
  // Exception writes two entries, the prefixed message and then the bare exception text, so three
  // calls give 1 + 1 + 2 = 4.
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].text, "[Vantor] x");
  EXPECT_EQ(e[0].level, LogLevel::Info);
  EXPECT_EQ(e[1].text, "[Vantor] [ERROR] x");
  EXPECT_EQ(e[1].level, LogLevel::Warning);
  EXPECT_EQ(e[2].text, "[Vantor] [ERROR] y");
  EXPECT_EQ(e[3].level, LogLevel::Exception);
  EXPECT_EQ(e[3].text, "bad");
  SdkLogger::SetEnabledLogs(false);
  SdkLogger::Info("x");
  SdkLogger::Warning("x");
  SdkLogger::Exception("y", std::runtime_error("bad"));
  EXPECT_EQ(mem.Count(), 4u);
}

TEST(SdkLoggerTest, GetStringFromDict) {
  struct Case {
    ObjectMap map;
    std::string text;
  };
  // Every pair ends in a semicolon, the last one too, and an empty value prints as nothing. The
  // third case lists f before b and expects that order back, so keys are not sorted.
  const Case cases[] = {
      {{}, "{}"},
      {{{"level", 3}, {"mode", std::string("a")}}, "{level:3;mode:a;}"},
      {{{"f", 0.5f}, {"b", true}, {"none", std::monostate{}}}, "{f:0.5;b:True;none:;}"},
  };
  for (auto& c : cases) EXPECT_EQ(SdkLogger::GetStringFromDict(c.map), c.text);
}

}  // namespace
