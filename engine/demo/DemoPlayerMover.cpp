/*
 * Adds joystick and key input into one direction at each fixed step and sets it as the body's
 * horizontal velocity.
 */
#include "engine/demo/DemoPlayerMover.h"

#include <glm/geometric.hpp>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"

namespace engine {

void DemoPlayerMover::Describe(TypeBuilder<DemoPlayerMover>& t) {
  t.Base<Behaviour>();
  t.Field("joystick", &DemoPlayerMover::joystick);
  t.Field("speed", &DemoPlayerMover::speed);
}

void DemoPlayerMover::FixedUpdate() {
  Rigidbody* body = gameObject().GetComponent<Rigidbody>();
  if (!body) return;
  glm::vec2 dir(0.f);
  if (const Joystick* stick = joystick.Get()) dir = stick->Direction();
  const Input& input = Input::Current();
  const auto key = [&](const char* a, const char* b) { return input.GetKey(a) || input.GetKey(b) ? 1.f : 0.f; };
  dir.x += key("right", "d") - key("left", "a");
  dir.y += key("up", "w") - key("down", "s");
  // Only longer vectors are shortened: keys giving (1, 1) become about (0.71, 0.71), while a
  // half-tilted stick keeps its half speed.
  if (glm::length(dir) > 1) dir = glm::normalize(dir);
  const glm::vec3 v = body->velocity();
  // The vertical velocity is kept, so falling carries on while moving.
  body->SetVelocity({dir.x * speed, v.y, dir.y * speed});
}

}  // namespace engine
