/*
 * Tests BackgroundWorker: jobs run one at a time in posting order, Post does not wait for them,
 * and both Drain and destruction finish what is queued. Atomic flags hold a job back so the checks
 * do not depend on timing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/platform/BackgroundWorker.h"
#include "engine/platform/Log.h"

namespace {

using engine::BackgroundWorker;

TEST(BackgroundWorkerTest, RunsJobsInOrderAndDrainWaitsForThem) {
  engine::Log log;
  BackgroundWorker worker("test", log);
  std::vector<int> order;  // touched by jobs only until Drain returns
  std::atomic<bool> release{false};
  // The first job spins until release is set, so the other 49 can queue up behind it before any of
  // them runs.
  worker.Post([&] {
    while (!release) std::this_thread::yield();
    order.push_back(1);
  });
  for (int i = 2; i <= 50; ++i) worker.Post([&, i] { order.push_back(i); });
  release = true;
  worker.Drain();
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i + 1);
}

TEST(BackgroundWorkerTest, PostNeverWaitsForARunningJob) {
  engine::Log log;
  BackgroundWorker worker("test", log);
  std::atomic<bool> release{false};
  worker.Post([&] {
    while (!release) std::this_thread::yield();
  });
  std::atomic<int> ran{0};
  worker.Post([&] { ++ran; });  // returns although the first job is still blocked
  EXPECT_EQ(ran, 0);
  release = true;
  worker.Drain();
  EXPECT_EQ(ran, 1);
}

TEST(BackgroundWorkerTest, DestructionRunsWhatIsQueuedAndAThrowingJobIsLogged) {
  engine::Log log;
  std::atomic<int> ran{0};
  {
    BackgroundWorker worker("writer", log);
    // The throwing job comes first, so the ten after it show that the worker survives an
    // exception. Leaving this scope destroys the worker, which must run them all before ran is
    // read.
    worker.Post([] { throw std::runtime_error("disk full"); });
    for (int i = 0; i < 10; ++i) worker.Post([&] { ++ran; });
  }
  EXPECT_EQ(ran, 10);
  EXPECT_TRUE(log.Memory().Contains(engine::LogLevel::Error, "writer: a background job failed: disk full"));
}

}  // namespace
