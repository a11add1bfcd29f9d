/*
 * Owns the coroutine frames handed to it and drives them through their waits. An awaitable stores
 * a RoutineWait in the promise; Tick tests it with WaitOver and passes the entry to Resume, which
 * runs the routine to its next suspension. The current owner, entry and base time describe the
 * routine being resumed, and StartChild and WaitBase read them, so a nested start saves and
 * restores them. Ended entries are marked dead first and erased later by Compact.
 */
#include "engine/loop/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/loop/Time.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-7;
}

// The exception stops here, and the coroutine then reaches its final suspension. Resume therefore
// treats a failed routine like a finished one, and a parent waiting on it goes on.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::Error("routine failed with an unknown exception");
  }
}

bool Routine::await_suspend(Handle parent) {
  bool finished = false;
  uint64_t child = Scheduler::Current().StartChild(std::move(*this), &finished);
  // Returning false resumes the parent at once, without a suspension.
  if (finished) return false;  // the child ended within its first run; go straight on
  parent.promise().wait = {RoutineWait::Kind::Child, 0, {}, child};
  return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  double base = Scheduler::Current().WaitBase(false);
  h.promise().wait = {RoutineWait::Kind::Seconds, base + seconds, {}, 0};
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  double base = Scheduler::Current().WaitBase(true);
  h.promise().wait = {RoutineWait::Kind::Realtime, base + seconds, {}, 0};
}

Scheduler::~Scheduler() { Clear(); }

Scheduler& Scheduler::Current() { return Runtime::Current().GetScheduler(); }

// Keeps chained waits from drifting. A 1 s wait due at 1.0 but woken at 1.03 makes the next 1 s
// wait end at 2.0, not 2.03. A base from the other clock is not comparable, so the current time is
// used then.
double Scheduler::WaitBase(bool realtime) const {
  if (resumeBase_ >= 0 && resumeBaseRealtime_ == realtime) return resumeBase_;
  return realtime ? time_.realtime_ : time_.time_;
}

// Runs the routine up to its first suspension before returning, so the handle may name one that
// has already ended. Release passes ownership of the frame to the entry.
RoutineHandle Scheduler::Start(ObjectId owner, Routine routine) {
  if (!routine.Valid()) return {};
  Entry e;
  e.id = nextId_++;
  e.owner = owner;
  e.handle = routine.Release();
  entries_.push_back(e);
  uint64_t id = e.id;
  // Starting from inside another routine must not disturb that one's state.
  ResumeState saved = SaveResumeState();
  // Base -1 means there is no earlier deadline: the first timed wait counts from the current
  // clock.
  Resume(entries_.size() - 1, -1, false);
  RestoreResumeState(saved);
  return RoutineHandle{id};
}

uint64_t Scheduler::StartChild(Routine routine, bool* finished) {
  Entry e;
  e.id = nextId_++;
  // Sharing the parent's owner lets StopAll and the owner check in Tick end the child too.
  e.owner = currentOwner_;
  e.handle = routine.Release();
  // The parent is the entry being resumed; it is found again by id when the child ends.
  e.parent = currentEntry_;
  entries_.push_back(e);
  uint64_t id = e.id;
  ResumeState saved = SaveResumeState();
  *finished = !Resume(entries_.size() - 1, resumeBase_, resumeBaseRealtime_);
  RestoreResumeState(saved);
  return id;
}

bool Scheduler::Resume(size_t index, double base, bool realtimeBase) {
  Routine::Handle h = entries_[index].handle;
  uint64_t id = entries_[index].id;
  currentOwner_ = entries_[index].owner;
  currentEntry_ = id;
  resumeBase_ = base;
  resumeBaseRealtime_ = realtimeBase;
  // While the wait is cleared, the parent check below does not match a child that ends in its
  // first run; Routine::await_suspend lets that parent go on instead.
  h.promise().wait = {};
  entries_[index].running = true;
  h.resume();  // may start children, which may grow entries_: re-find by id after
  resumeBase_ = -1;
  Entry* e = FindEntry(id);
  if (!e) return false;
  e->running = false;
  if (e->dead) {
    // Stopped during its own run: its frame outlived the stop until now.
    if (e->handle) e->handle.destroy();
    e->handle = {};
    return false;
  }
  if (h.done()) {
    uint64_t parent = e->parent;
    // Finish destroys the frame, so the parent's id is read beforehand.
    Finish(id);
    // A parent waiting on this child goes on in the same pass, from the child's last deadline.
    if (parent)
      for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& p = entries_[i];
        if (p.id != parent || p.dead) continue;
        const RoutineWait& w = p.handle.promise().wait;
        if (w.kind == RoutineWait::Kind::Child && w.child == id) Resume(i, base, realtimeBase);
        break;
      }
    return false;
  }
  return true;
}

// The entry stays in the list until Compact, so finishing one routine does not shift the indexes
// that a pass is using.
void Scheduler::Finish(uint64_t id) {
  Entry* e = FindEntry(id);
  if (!e || e->dead) return;
  e->dead = true;
  if (e->running) return;  // Resume destroys it when resume() returns
  if (e->handle) e->handle.destroy();
  e->handle = {};
}

Scheduler::Entry* Scheduler::FindEntry(uint64_t id) {
  for (auto& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

const Scheduler::Entry* Scheduler::FindEntry(uint64_t id) const {
  for (auto& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

void Scheduler::Stop(RoutineHandle handle) {
  Entry* e = FindEntry(handle.id);
  if (!e || e->dead) return;
  // A stopped routine takes the child it waits on with it.
  uint64_t child = e->handle ? (e->handle.promise().wait.kind == RoutineWait::Kind::Child ? e->handle.promise().wait.child : 0) : 0;
  // The child's id had to be read first, since Finish may destroy the promise holding it. The
  // recursion then follows the chain down to the innermost child.
  Finish(handle.id);
  if (child) Stop(RoutineHandle{child});
}

// Children carry their parent's owner, so they are found here without following the waits.
void Scheduler::StopAll(ObjectId owner) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].dead && entries_[i].owner == owner) Finish(entries_[i].id);
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  const Entry* e = FindEntry(handle.id);
  return e && !e->dead;
}

size_t Scheduler::RoutineCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

bool Scheduler::WaitOver(const RoutineWait& w) const {
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame: return true;
    case RoutineWait::Kind::Seconds: return time_.time_ + kEpsilon >= w.deadline;
    case RoutineWait::Kind::Realtime: return time_.realtime_ + kEpsilon >= w.deadline;
    case RoutineWait::Kind::Until: return !w.until || w.until();
    case RoutineWait::Kind::Child: {
      const Entry* c = FindEntry(w.child);
      // A child that was stopped or already erased counts as over, so its parent is not left
      // waiting.
      return !c || c->dead;
    }
  }
  return true;
}

void Scheduler::Tick() {
  // Routines started during the pass lie beyond this count; they have already had their first run.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (entries_[i].dead) continue;
    // Checked before the wait, so an Until predicate is not called once the owner is gone.
    if (!ResolveObject(entries_[i].owner)) {
      Finish(entries_[i].id);
      continue;
    }
    const RoutineWait& w = entries_[i].handle.promise().wait;
    if (!WaitOver(w)) continue;
    bool timed = w.kind == RoutineWait::Kind::Seconds || w.kind == RoutineWait::Kind::Realtime;
    // The deadline is passed by value because Resume clears the wait that w refers to.
    Resume(i, timed ? w.deadline : -1, w.kind == RoutineWait::Kind::Realtime);
  }

  const size_t callCount = calls_.size();
  for (size_t i = 0; i < callCount; ++i) {
    if (calls_[i].dead || time_.time_ + kEpsilon < calls_[i].due) continue;
    Object* owner = ResolveObject(calls_[i].owner);
    if (!owner) {
      calls_[i].dead = true;
      continue;
    }
    std::string method = calls_[i].method;
    // Stepping from the due time keeps the rhythm: due at 1.0 with repeat 0.5 but run at 1.2, the
    // next is due at 1.5. Each call runs at most once per pass. Updating before the call lets the
    // operation cancel its own repetition.
    if (calls_[i].repeat > 0) calls_[i].due += calls_[i].repeat;
    else calls_[i].dead = true;
    const MethodInfo* m = owner->GetType().FindMethod(method, 0);
    if (!m) {
      Log::Error("Invoke: " + owner->GetType().name + " has no operation " + method + " without arguments");
      continue;
    }
    SimpleReadContext ctx;
    m->invoke(owner, {}, ctx);
  }
  Compact();
}

void Scheduler::Compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.dead && !e.running; });
  std::erase_if(calls_, [](const Call& c) { return c.dead; });
}

// A negative delay counts as zero, and even then the call waits for a Tick.
void Scheduler::Invoke(ObjectId owner, std::string method, double delay, double repeatRate) {
  calls_.push_back({owner, std::move(method), time_.time_ + std::max(0.0, delay), repeatRate, false});
}

// Only marks the calls, because an operation run by Tick may cancel while the list is being
// walked.
void Scheduler::CancelInvoke(ObjectId owner, const std::string& method) {
  for (auto& c : calls_)
    if (c.owner == owner && (method.empty() || c.method == method)) c.dead = true;
}

// A one-shot call is already marked dead when its operation runs, so it does not count as pending
// there.
bool Scheduler::IsInvoking(ObjectId owner, const std::string& method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.dead && c.owner == owner && (method.empty() || c.method == method);
  });
}

void Scheduler::Clear() {
  // A running routine's frame is still on the stack: leave it, dead, for Resume.
  for (auto& e : entries_) {
    e.dead = true;
    if (e.running) continue;
    if (e.handle) e.handle.destroy();
    e.handle = {};
  }
  std::erase_if(entries_, [](const Entry& e) { return !e.running; });
  calls_.clear();
}

}  // namespace engine
