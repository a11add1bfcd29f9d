/*
 * Turns a camera's transform and lens fields into view and projection matrices, and converts
 * points between world and screen with them. Both conversions use the same matrices and PixelSize,
 * which keeps them inverse to each other for points in front of the camera. The render module
 * supplies the window size and the camera list, with fallbacks when there is none.
 */
#include "engine/render/Camera.h"

#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderModule.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_wakeCounter{0};
constexpr glm::ivec2 kDefaultScreen{540, 960};
}  // namespace

void Camera::Describe(TypeBuilder<Camera>& t) {
  RegisterEnum<CameraClearFlags>("CameraClearFlags", {{"SolidColor", CameraClearFlags::SolidColor},
                                                      {"Depth", CameraClearFlags::Depth},
                                                      {"Nothing", CameraClearFlags::Nothing}});
  t.Base<Behaviour>();
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("clearFlags", &Camera::clearFlags);
  t.Field("backgroundColor", &Camera::backgroundColor);
  t.Field("depth", &Camera::depth);
  t.Field("cullingMask", &Camera::cullingMask);
  t.Field("targetTexture", &Camera::targetTexture);
}

// Pre-increment makes the first number 1, leaving 0 for a camera that has not woken.
void Camera::Awake() { wakeOrder_ = ++g_wakeCounter; }

Camera* Camera::main() {
  // Game code asks every frame: the render module's list spares a walk of the scenes.
  if (RenderModule* module = RenderModule::Current()) {
    for (Camera* c : module->Cameras())
      if (c->isActiveAndEnabled() && !c->IsDying() && c->CompareTag("MainCamera")) return c;
    // With a module present its list is final; the scene search below runs only without one.
    return nullptr;
  }
  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

glm::ivec2 Camera::PixelSize() const {
  if (const RenderTexture* rt = targetTexture.Get()) return rt->Size();
  const RenderModule* module = RenderModule::Current();
  return module ? module->ScreenSize() : kDefaultScreen;
}

float Camera::aspect() const {
  const glm::ivec2 size = PixelSize();
  // A target with no area counts as square, which avoids a division by zero.
  return size.x > 0 && size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  // From the position and rotation only: a scaled camera object does not stretch the view.
  const Transform& t = transform();
  glm::mat4 cameraToWorld = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  // The flip comes after the inverse: a point 5 units ahead is at z = +5 in camera space and
  // becomes -5, as an OpenGL projection expects.
  return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const { return ProjectionFor(aspect()); }

glm::mat4 Camera::ProjectionFor(float targetAspect) const {
  // These limits keep the matrix finite: near stays above zero, far stays beyond near, and the
  // angle stays short of 180 degrees.
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  const float fov = std::clamp(fieldOfView, 1e-3f, 179.f);
  return glm::perspective(glm::radians(fov), targetAspect > 0 ? targetAspect : 1.f, nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 eye = worldToCameraMatrix() * glm::vec4(world, 1);
  const glm::vec4 clip = projectionMatrix() * eye;
  const glm::vec2 size = PixelSize();
  // Keeps a point in the camera's own plane from dividing by zero. Behind the camera w is negative
  // and x, y come out mirrored, so check the sign of z before using them.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const glm::vec2 ndc(clip.x / w, clip.y / w);
  // Screen y grows downward, hence 1 - ndc.y. On a 540x960 target, a point 5 units straight ahead
  // gives (270, 480, 5).
  return {(ndc.x + 1) * 0.5f * size.x, (1 - ndc.y) * 0.5f * size.y, -eye.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const glm::vec2 size = PixelSize();
  const glm::vec2 ndc(size.x > 0 ? screen.x / size.x * 2 - 1 : 0, size.y > 0 ? 1 - screen.y / size.y * 2 : 0);
  // The eye-space direction through the point, scaled so its depth is 1.
  const glm::mat4 p = projectionMatrix();
  // Dividing by the projection's diagonal undoes its scaling: at 60 degrees p[1][1] is about
  // 1.732, so the top edge lies 0.577 up per unit of depth.
  const glm::vec3 eyeDir(ndc.x / p[0][0], ndc.y / p[1][1], -1);
  const glm::vec3 eye = eyeDir * screen.z;
  return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(eye, 1));
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  const glm::vec3 onNear = ScreenToWorldPoint({screen, std::max(nearClipPlane, 1e-4f)});
  // One unit deeper than the first point, so the difference is at least 1 long and can be
  // normalised.
  const glm::vec3 further = ScreenToWorldPoint({screen, std::max(nearClipPlane, 1e-4f) + 1});
  return {onNear, glm::normalize(further - onNear)};
}

}  // namespace engine
