/*
 * Gives components their reflected properties, shortcuts to the owning game object, and the
 * enabled switch, whose changes are passed to the runtime.
 */
#include "engine/object/Component.h"

#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"

namespace engine {

void Component::Describe(TypeBuilder<Component>& t) {
  t.Base<Object>();
  t.Property("enabled", &Component::enabled, &Component::SetEnabled);
  t.Method("SetEnabled", &Component::SetEnabled);
}

Transform& Component::transform() const { return gameObject_->transform(); }
std::string Component::GetName() const { return gameObject_ ? gameObject_->name() : std::string(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->tag() == t; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already changed here, since the runtime compares it with enableCalled_ to choose
  // between OnEnable and OnDisable; without an owner or runtime only the flag changes.
  if (gameObject_ && Runtime::CurrentOrNull()) Runtime::Current().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

}  // namespace engine
