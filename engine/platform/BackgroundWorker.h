#pragma once
// One background thread that runs posted jobs in the order they were posted: work
// that must not hold up a frame (disk writes of records, encoders). Game logic
// stays on the main thread; a job touches only what its poster handed over.
//
// Threads live here, behind platform/. An edition without them (a web page that is
// not cross-origin isolated, built with PALVO_WEB_THREADS off) runs the jobs on the
// main loop instead, between frames, in the same order.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class Log;

class BackgroundWorker {
 public:
  /// `name` appears in messages; a job's exception is written to `log` (which must
  /// outlive the worker) and the next job runs.
  BackgroundWorker(std::string name, Log& log);
  /// Runs every job posted so far, then stops the thread.
  ~BackgroundWorker();
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;

  /// Queues a job; never waits for one to run.
  void Post(std::function<void()> job);
  /// Returns once every job posted before this call has run (not for use from a job).
  void Drain();

 private:
  void Run();

  std::string name_;
  Log& log_;
  std::mutex mutex_;
  std::condition_variable wake_;   // a job was posted, or stop
  std::condition_variable done_;   // a job finished
  std::deque<std::function<void()>> jobs_;
  uint64_t posted_ = 0;
  uint64_t finished_ = 0;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define PALVO_WORKER_ON_MAIN_LOOP 1
  static void RunScheduled(void* worker);
  void RunAll();
  bool scheduled_ = false;  // a main-loop turn is already asked for
#else
  bool stop_ = false;   // only a thread of its own is told to stop
  std::thread thread_;  // last: starts after every member above exists
#endif
};

}  // namespace engine
