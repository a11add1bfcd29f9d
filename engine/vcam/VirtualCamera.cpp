/*
 * Turns a camera's targets and settings into one pose per frame. Enabling takes a stamp from the
 * registry and seeds the pose; each update then moves the transform towards the follow target,
 * turns it, copies it into state_ and lets noise and impulses work on that copy.
 */
#include "engine/vcam/VirtualCamera.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/vcam/CameraNoise.h"
#include "engine/vcam/ImpulseListener.h"
#include "engine/vcam/VirtualCameraRegistry.h"

namespace engine {

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& t) {
  t.Base<Behaviour>();
  t.Field("priority", &VirtualCamera::priority);
  t.Field("follow", &VirtualCamera::follow);
  t.Field("lookAt", &VirtualCamera::lookAt);
  t.Field("followOffset", &VirtualCamera::followOffset);
  t.Field("damping", &VirtualCamera::damping);
  t.Field("fieldOfView", &VirtualCamera::fieldOfView);
  t.Method("Prioritize", &VirtualCamera::Prioritize);
}

void VirtualCamera::SetFollow(Transform* target) {
  if (target != follow.Get()) snap_ = true;  // a new target is joined at once, not chased
  follow = target;
}

void VirtualCamera::SetLookAt(Transform* target) { lookAt = target; }

void VirtualCamera::Prioritize() {
  // A disabled camera takes no stamp here; OnEnable will give it a fresh one.
  if (isActiveAndEnabled()) stamp_ = VirtualCameraRegistry::Current().NextStamp();
}

void VirtualCamera::OnEnable() {
  stamp_ = VirtualCameraRegistry::Current().Enable(*this);
  snap_ = true;
  state_.position = transform().position();
  state_.rotation = transform().rotation();
  state_.fieldOfView = fieldOfView;
  // Forgetting the last frame lets a camera that is enabled again within a frame be computed anew
  // in it.
  lastFrame_ = -1;
}

void VirtualCamera::OnDisable() { VirtualCameraRegistry::Current().Disable(*this); }

const CameraPose& VirtualCamera::UpdateState(int64_t frame, double dt, double now) {
  // A second run in the same frame would feed the same dt to damping and noise twice.
  if (frame == lastFrame_) return state_;
  lastFrame_ = frame;
  Transform& t = transform();
  if (const Transform* target = follow.Get()) {
    const glm::vec3 desired = target->position() + followOffset;
    glm::vec3 p = desired;
    // The damping test also keeps the division below away from zero.
    if (damping > 0.f && !snap_) {
      // Frame-rate independent easing: the same share of the gap closes per second.
      constexpr double kCatchUp = 4.605170185988091;  // ln(100): 99% of the gap in `damping` s
      // With damping 0.5 and dt 0.25, k is 1 - exp(-2.3026) = 0.9; two such steps leave 1% of the
      // gap.
      const auto k = static_cast<float>(1.0 - std::exp(-kCatchUp * dt / damping));
      const glm::vec3 current = t.position();
      p = current + (desired - current) * k;
    }
    t.SetPosition(p);
    // Cleared only once a target was followed, so a camera enabled without one still jumps to the
    // first it gets.
    snap_ = false;
  }
  if (const Transform* target = lookAt.Get()) t.LookAt(target->position());

  // Copied afresh from the transform, so the last frame's noise and impulses do not pile up.
  state_.position = t.position();
  state_.rotation = t.rotation();
  state_.fieldOfView = fieldOfView;
  const GameObject& go = gameObject();
  if (auto* noise = go.GetComponent<CameraNoise>(); noise && noise->enabled()) noise->Apply(state_, dt);
  if (auto* listener = go.GetComponent<ImpulseListener>(); listener && listener->enabled())
    listener->Apply(state_, now);
  return state_;
}

}  // namespace engine
