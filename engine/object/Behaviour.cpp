/*
 * Forwards routine and delayed-call requests to the current runtime's scheduler, keyed by this
 * component's instance id. Nothing is recorded in the component itself, so stopping or cancelling
 * finds entries by that id and, for delayed calls, by method name. A runtime must exist whenever
 * these are called.
 */
#include "engine/object/Behaviour.h"

#include "engine/object/Runtime.h"

namespace engine {

void Behaviour::Describe(TypeBuilder<Behaviour>& t) {
  t.Base<Component>();
  t.Method("StopAllRoutines", &Behaviour::StopAllRoutines);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  // As on an inactive object elsewhere: the routine is refused, not parked.
  if (!gameObject().activeInHierarchy()) {
    Log::Error("Routine couldn't be started because the game object '" + GetName() + "' is inactive");
    return {};
  }
  return Runtime::Current().GetScheduler().Start(GetInstanceId(), std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) { Runtime::Current().GetScheduler().Stop(handle); }
void Behaviour::StopAllRoutines() { Runtime::Current().GetScheduler().StopAll(GetInstanceId()); }

void Behaviour::Invoke(const std::string& method, float seconds) {
  Runtime::Current().GetScheduler().Invoke(GetInstanceId(), method, seconds);
}

void Behaviour::InvokeRepeating(const std::string& method, float seconds, float repeatRate) {
  // A rate of zero or less becomes -1, the default that a plain Invoke uses, so a rate of 0 is
  // queued as a single call.
  Runtime::Current().GetScheduler().Invoke(GetInstanceId(), method, seconds, repeatRate > 0 ? repeatRate : -1);
}

void Behaviour::CancelInvoke(const std::string& method) {
  Runtime::Current().GetScheduler().CancelInvoke(GetInstanceId(), method);
}

void Behaviour::CancelInvoke() { Runtime::Current().GetScheduler().CancelInvoke(GetInstanceId(), ""); }

bool Behaviour::IsInvoking(const std::string& method) const {
  return Runtime::Current().GetScheduler().IsInvoking(GetInstanceId(), method);
}

}  // namespace engine
