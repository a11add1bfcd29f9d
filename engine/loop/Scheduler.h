#pragma once
// Resumes timed routines whose wait is over and runs delayed calls by operation
// name. Entries started during a pass wait for the next one; a routine whose
// owner is gone is destroyed without being resumed. A routine stopped while it
// runs (it deactivated its own object, say) ends at its next suspension.
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/object/Object.h"

namespace engine {

class Time;

class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();

  /// The scheduler resuming a routine right now (awaitables use it).
  static Scheduler& Current();

  RoutineHandle Start(ObjectId owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(ObjectId owner);
  bool IsRunning(RoutineHandle handle) const;
  size_t RoutineCount() const;

  void Invoke(ObjectId owner, std::string method, double delay, double repeatRate = -1);
  void CancelInvoke(ObjectId owner, const std::string& method);  // "" = all of the owner
  bool IsInvoking(ObjectId owner, const std::string& method) const;

  /// One pass: routines, then delayed calls.
  void Tick();
  void Clear();

  // For awaitables: the base time of a new timed wait (the previous deadline
  // when the routine was just woken by one, so overshoot is carried forward).
  double WaitBase(bool realtime) const;
  uint64_t StartChild(Routine routine, bool* finished);

 private:
  struct Entry {
    uint64_t id = 0;
    ObjectId owner;
    Routine::Handle handle;
    uint64_t parent = 0;
    bool dead = false;
    // Inside resume() right now: a stop marks it dead and the frame is destroyed
    // once resume() returns, since the routine may be what asked for the stop.
    bool running = false;
  };
  struct Call {
    ObjectId owner;
    std::string method;
    double due = 0;
    double repeat = -1;
    bool dead = false;
  };
  struct ResumeState {
    ObjectId owner;
    uint64_t entry;
    double base;
    bool realtime;
  };
  ResumeState SaveResumeState() const { return {currentOwner_, currentEntry_, resumeBase_, resumeBaseRealtime_}; }
  void RestoreResumeState(const ResumeState& s) {
    currentOwner_ = s.owner;
    currentEntry_ = s.entry;
    resumeBase_ = s.base;
    resumeBaseRealtime_ = s.realtime;
  }
  /// Resumes an entry; false when it finished (or died) during the resume.
  bool Resume(size_t index, double base, bool realtimeBase);
  void Finish(uint64_t id);
  Entry* FindEntry(uint64_t id);
  const Entry* FindEntry(uint64_t id) const;
  bool WaitOver(const RoutineWait& w) const;
  void Compact();

  const Time& time_;
  std::vector<Entry> entries_;
  std::vector<Call> calls_;
  uint64_t nextId_ = 1;
  // While resuming: who runs and from which deadline.
  ObjectId currentOwner_;
  uint64_t currentEntry_ = 0;
  double resumeBase_ = -1;
  bool resumeBaseRealtime_ = false;
};

}  // namespace engine
