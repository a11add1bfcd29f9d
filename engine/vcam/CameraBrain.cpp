#include "engine/vcam/CameraBrain.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/vcam/VirtualCameraRegistry.h"

namespace engine {

namespace {
// The lens goes to every camera at or under the brain that has no nearer brain of
// its own; walked in place, so a frame allocates nothing.
void PushFieldOfView(Transform& at, const CameraBrain& brain, float fieldOfView) {
  GameObject& go = at.gameObject();
  if (!go.activeInHierarchy()) return;
  if (const CameraBrain* own = go.GetComponent<CameraBrain>(); own && own != &brain) return;
  if (Camera* camera = go.GetComponent<Camera>(); camera && camera->isActiveAndEnabled())
    camera->fieldOfView = fieldOfView;
  for (int i = 0; i < at.childCount(); ++i) PushFieldOfView(*at.GetChild(i), brain, fieldOfView);
}
}  // namespace

namespace {
// A blend counts as done within this of its time, so 30 frames of 1/60 s end a 0.5 s blend.
constexpr double kTimeSlack = 1e-6;

float Ease(CameraBlendStyle style, double t) {
  const double u = std::clamp(t, 0.0, 1.0);
  switch (style) {
    case CameraBlendStyle::Linear: return static_cast<float>(u);
    case CameraBlendStyle::Cut: return 1.f;
    case CameraBlendStyle::EaseInOut:
    default: return static_cast<float>(u * u * (3.0 - 2.0 * u));
  }
}
}  // namespace

void CameraBrain::Describe(TypeBuilder<CameraBrain>& t) {
  RegisterEnum<CameraBlendStyle>("CameraBlendStyle", {{"Cut", CameraBlendStyle::Cut},
                                                      {"EaseInOut", CameraBlendStyle::EaseInOut},
                                                      {"Linear", CameraBlendStyle::Linear}});
  t.Base<Behaviour>();
  t.Field("defaultBlendStyle", &CameraBrain::defaultBlendStyle);
  t.Field("defaultBlendTime", &CameraBrain::defaultBlendTime);
  t.Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
  t.Method("IsBlending", &CameraBrain::IsBlending);
}

void CameraBrain::OnEnable() {
  // A brain switched back on takes the live camera as it is rather than blending from stale state.
  active_.Reset();
  blendFrom_.Reset();
  blending_ = false;
  hasOutput_ = false;
}

bool CameraBrain::IsLive(const VirtualCamera& camera) const {
  if (active_.Get() == &camera) return true;
  return blending_ && blendFrom_.Get() == &camera;
}

float CameraBrain::BlendProgress() const {
  if (!blending_ || blendDuration_ <= 0.0) return 1.f;
  return static_cast<float>(std::clamp(blendElapsed_ / blendDuration_, 0.0, 1.0));
}

void CameraBrain::BeginBlend(VirtualCamera* from, VirtualCamera* to) {
  active_ = to;
  const bool cut = !hasOutput_ || !(defaultBlendTime > 0.f) || defaultBlendStyle == CameraBlendStyle::Cut;
  if (cut) {
    blending_ = false;
    blendFrom_.Reset();
    return;
  }
  // Interrupting a blend starts the new one from where the view is now.
  blendFrom_ = blending_ ? nullptr : from;
  fromPose_ = output_;
  blendElapsed_ = 0.0;
  blendDuration_ = defaultBlendTime;
  blendStyle_ = defaultBlendStyle;
  blending_ = true;
}

void CameraBrain::LateUpdate() {
  Runtime& rt = Runtime::Current();
  const Time& time = rt.GetTime();
  const double dt = ignoreTimeScale ? time.unscaledDeltaTime_ : time.deltaTime_;
  VirtualCameraRegistry& registry = VirtualCameraRegistry::Current();

  if (blending_) {
    blendElapsed_ += dt;
    if (blendElapsed_ + kTimeSlack >= blendDuration_) {
      blending_ = false;
      blendFrom_.Reset();
    }
  }
  VirtualCamera* best = registry.Best();
  VirtualCamera* current = active_.Get();
  if (best != current) {
    if (best) BeginBlend(current, best);
    else {
      active_.Reset();
      blending_ = false;
      blendFrom_.Reset();
    }
  }

  for (VirtualCamera* cam : registry.Cameras()) cam->UpdateState(time.frameCount_, dt, time.time_);
  VirtualCamera* live = active_.Get();
  if (!live) return;  // nothing to show: the view stays where it was

  if (blending_) {
    // A disabled outgoing camera holds its last pose; a destroyed one, the last one seen.
    if (VirtualCamera* from = blendFrom_.Get()) fromPose_ = from->State();
    output_ = CameraPose::Lerp(fromPose_, live->State(), Ease(blendStyle_, blendElapsed_ / blendDuration_));
  } else {
    output_ = live->State();
  }
  hasOutput_ = true;
  transform().SetPositionAndRotation(output_.position, output_.rotation);
  PushFieldOfView(transform(), *this, output_.fieldOfView);
  if (hook_) hook_(output_);
}

}  // namespace engine
