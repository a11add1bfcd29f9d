// The main screen waiting for its tap, with the whole interface loaded, allocates
// nothing frame after frame (bench/gui_bench's idle frame counts the same, with a
// timing beside it). The count is this program's every operator new: a test that
// runs here gets it too, which costs an atomic add.
#include <gtest/gtest.h>

#include "bench/support/AllocationCounter.h"
#include "engine/platform/PlayerPrefs.h"
#include "scenario/MainGame.h"

namespace palvo_test {
namespace {

TEST(IdleFrame, TheMainScreenWaitingForItsTapAllocatesNothing) {
  if (!kCounting) GTEST_SKIP() << "the address sanitizer owns operator new";
  MainGame game;
  game.OpenRun();
  // The test cohort puts the coin counter and the level bar on the main screen too.
  engine::PlayerPrefs::SetString("cohort", "Test");
  ASSERT_TRUE(game.Launch());
  game.t->Seconds(2);  // the windows' animators settled, pools and caches warmed
  const size_t before = g_allocations.load();
  game.t->Frames(60);
  EXPECT_EQ(g_allocations.load() - before, 0u) << "allocations in 60 idle frames";
}

}  // namespace
}  // namespace palvo_test
