/*
 * Sends messages through the static logging calls into an installed Log and reads them back from
 * that Log's memory sink.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"

namespace engine {
namespace {

TEST(LogTest, MemorySinkKeepsEntriesInOrderWithLevels) {
  Log log;
  Log::SetCurrent(&log);
  Log::Info("one");
  Log::Warning("two");
  Log::Error("three");
  Log::Exception(std::runtime_error("four"));
  // The static pointer is cleared while the local Log still exists, so it never dangles.
  Log::SetCurrent(nullptr);
  auto entries = log.Memory().Entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].text, "one");
  EXPECT_EQ(entries[1].level, LogLevel::Warning);
  EXPECT_EQ(entries[2].level, LogLevel::Error);
  EXPECT_EQ(entries[3].level, LogLevel::Exception);
  EXPECT_EQ(entries[3].text, "four");
  // Four entries are held and one comes back, so the argument is not a cap on the count.
  EXPECT_EQ(log.Memory().Entries(3).size(), 1u);
  EXPECT_TRUE(log.Memory().Contains(LogLevel::Error, "thr"));
  EXPECT_FALSE(log.Memory().Contains(LogLevel::Info, "thr"));
}

}  // namespace
}  // namespace engine
