/*
 * Runs queued jobs one at a time in posting order, in one of two ways chosen at build time. With a
 * thread, the mutex guards the queue, the counters and the stop flag, and two condition variables
 * signal new work and finished jobs. Without one, a post asks the main loop for a turn, and that
 * turn empties the queue.
 */
#include "engine/platform/BackgroundWorker.h"

#include <exception>

#include "engine/platform/Log.h"

#ifdef PALVO_WORKER_ON_MAIN_LOOP
#include <emscripten.h>

#include <unordered_set>
#endif

namespace engine {

namespace {
// A failed job is logged and the queue goes on.
void RunGuarded(const std::function<void()>& job, Log& log, const std::string& name) {
  try {
    job();
  } catch (const std::exception& e) {
    log.Write(LogLevel::Error, name + ": a background job failed: " + e.what());
  } catch (...) {
    log.Write(LogLevel::Error, name + ": a background job failed");
  }
}
}  // namespace


#ifdef PALVO_WORKER_ON_MAIN_LOOP
namespace {
// Workers alive now: a turn asked for by a worker that has since gone finds it missing.
std::unordered_set<BackgroundWorker*>& Live() {
  static std::unordered_set<BackgroundWorker*> live;
  return live;
}
}  // namespace

BackgroundWorker::BackgroundWorker(std::string name, Log& log) : name_(std::move(name)), log_(log) {
  Live().insert(this);
}

BackgroundWorker::~BackgroundWorker() {
  RunAll();
  Live().erase(this);
}

void BackgroundWorker::Post(std::function<void()> job) {
  jobs_.push_back(std::move(job));
  ++posted_;
  // One pending turn is enough, because RunAll takes whatever is queued by the time it starts.
  if (scheduled_) return;
  scheduled_ = true;
  emscripten_async_call(&BackgroundWorker::RunScheduled, this, 0);
}

void BackgroundWorker::Drain() { RunAll(); }

void BackgroundWorker::RunScheduled(void* worker) {
  auto* self = static_cast<BackgroundWorker*>(worker);
  // The pointer is only compared here; it may belong to a destroyed worker, so it must not be
  // dereferenced before this test.
  if (!Live().count(self)) return;
  self->scheduled_ = false;
  self->RunAll();
}

void BackgroundWorker::RunAll() {
  while (!jobs_.empty()) {
    // Taken off the queue before it runs, since the job may itself post and change the deque.
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    RunGuarded(job, log_, name_);
    ++finished_;
  }
}

void BackgroundWorker::Run() {}
#else
BackgroundWorker::BackgroundWorker(std::string name, Log& log)
    : name_(std::move(name)), log_(log), thread_([this] { Run(); }) {}

BackgroundWorker::~BackgroundWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void BackgroundWorker::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    ++posted_;
  }
  wake_.notify_one();
}

void BackgroundWorker::Drain() {
  std::unique_lock lock(mutex_);
  // A snapshot: with 5 posted and 3 finished it waits for 5, and later posts do not prolong the
  // wait.
  const uint64_t target = posted_;
  done_.wait(lock, [&] { return finished_ >= target; });
}

void BackgroundWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stop asked and nothing left
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    // Released while the job runs, so posters are not held up and a job can post without
    // deadlocking.
    lock.unlock();
    RunGuarded(job, log_, name_);
    lock.lock();
    ++finished_;
    done_.notify_all();
  }
}

#endif

}  // namespace engine
