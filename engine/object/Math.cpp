/*
 * Converts between Euler angles, quaternions and look directions, and steps or compares values
 * with care for the degenerate cases.
 */
#include "engine/object/Math.h"

#include <cmath>

namespace engine {

glm::quat EulerDegrees(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 ToEulerDegrees(const glm::quat& q) {
  glm::mat3 m = glm::mat3_cast(q);
  // m = Ry * Rx * Rz; m[2][1] (column 2, row 1) = -sin(x).
  float sx = -m[2][1];
  // Rounding can push the value just past 1, where asin would give NaN.
  sx = std::fmax(-1.f, std::fmin(1.f, sx));
  float x = std::asin(sx), y, z;
  // Beyond about 89.2 degrees of pitch, yaw and roll turn about nearly the same axis, so z is set
  // to 0 and y carries the whole turn.
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    // Wraps negative angles too, so -90 becomes 270.
    d[i] = std::fmod(d[i], 360.f);
    if (d[i] < 0) d[i] += 360.f;
  }
  return d;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
  glm::vec3 f = forward / len;
  glm::vec3 r = glm::cross(up, f);
  // Forward parallel to up leaves no sideways axis; for forward (0, 1, 0) this gives (1, 0, 0).
  if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f) * -1.f;
  if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
  glm::vec3 d = target - current;
  float dist = glm::length(d);
  if (dist <= maxDelta || dist == 0.f) return target;
  return current + d / dist * maxDelta;
}

// The tolerance grows with size: 0.00001 up to 1, about 0.01 at 1000.
bool Approximately(float a, float b) { return std::fabs(a - b) < 1e-5f * std::fmax(1.f, std::fmax(std::fabs(a), std::fabs(b))); }

}  // namespace engine
