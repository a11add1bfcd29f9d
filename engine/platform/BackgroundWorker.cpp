#include "engine/platform/BackgroundWorker.h"

#include <exception>

#include "engine/platform/Log.h"

namespace engine {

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
    lock.unlock();
    try {
      job();
    } catch (const std::exception& e) {
      log_.Write(LogLevel::Error, name_ + ": a background job failed: " + e.what());
    } catch (...) {
      log_.Write(LogLevel::Error, name_ + ": a background job failed");
    }
    lock.lock();
    ++finished_;
    done_.notify_all();
  }
}

}  // namespace engine
