#pragma once
// Where a camera is, where it looks and how wide it sees: what a virtual camera
// computes each frame and what the brain writes to the rendering camera.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct CameraPose {
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  float fieldOfView = 60.f;  // vertical, degrees

  /// `t` = 0 gives `a`, 1 gives `b`; rotation takes the short way round.
  static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t) {
    CameraPose out;
    out.position = glm::mix(a.position, b.position, t);
    out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
    out.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
    return out;
  }
};

}  // namespace engine
