#pragma once
// A scripted component: owns timed routines and delayed calls by operation name.
// Routines stop (their frames are destroyed, never resumed) when the object is
// destroyed or deactivated, or on StopAllRoutines.
#include <string>

#include "engine/loop/Routine.h"
#include "engine/object/Component.h"

namespace engine {

class Behaviour : public Component {
 public:
  static void Describe(TypeBuilder<Behaviour>& t);

  /// Runs the routine at once up to its first wait, then from the scheduler.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  /// Calls the zero-argument operation `method` of this object's type after `seconds` (scaled time).
  void Invoke(const std::string& method, float seconds);
  void InvokeRepeating(const std::string& method, float seconds, float repeatRate);
  void CancelInvoke(const std::string& method);
  void CancelInvoke();
  bool IsInvoking(const std::string& method) const;
};

}  // namespace engine
