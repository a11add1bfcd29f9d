/*
 * Keeps the run's jolts in the order they were added and sums them on request; expired ones leave
 * only when SignalAt or ActiveCount is called.
 */
#include "engine/vcam/ImpulseManager.h"

#include "engine/object/Runtime.h"

namespace engine {

ImpulseManager& ImpulseManager::Current() { return Runtime::Current().Statics<ImpulseManager>(); }

void ImpulseManager::Add(const ImpulseDefinition& definition, const glm::vec3& velocity, double now) {
  // New jolts go to the back, so the front is the oldest; a 65th pushes out the first.
  if (impulses_.size() >= kMaxImpulses) impulses_.erase(impulses_.begin());
  impulses_.push_back({definition, velocity, now});
}

void ImpulseManager::DropExpired(double now) {
  std::erase_if(impulses_, [&](const Impulse& i) { return i.definition.IsOver(now - i.start); });
}

glm::vec3 ImpulseManager::SignalAt(double now) {
  DropExpired(now);
  glm::vec3 sum(0.f);
  for (const Impulse& i : impulses_) sum += i.velocity * i.definition.Evaluate(now - i.start);
  return sum;
}

std::size_t ImpulseManager::ActiveCount(double now) {
  DropExpired(now);
  return impulses_.size();
}

}  // namespace engine
