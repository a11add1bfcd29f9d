#pragma once
// Rotation conventions shared by transforms, data and animation: Euler angles in
// degrees, applied Z first, then X, then Y (yaw outermost), Y up, Z forward.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

glm::quat EulerDegrees(const glm::vec3& degrees);
/// Angles in 0..360 as an editor shows them.
glm::vec3 ToEulerDegrees(const glm::quat& q);
/// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
float MoveTowards(float current, float target, float maxDelta);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
bool Approximately(float a, float b);

}  // namespace engine
