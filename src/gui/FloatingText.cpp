/*
 * Shows a text for LifeTime seconds and then destroys its object. Start records the birth time and
 * books the destruction; Update reads that time to work out the alpha, writes the colour and turns
 * the text to the main camera.
 */
#include "gui/FloatingText.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/render/Camera.h"

namespace Vantor::Casual::SDK {

void FloatingText::Describe(engine::TypeBuilder<FloatingText>& t) {
  t.Base<engine::Behaviour>();
  t.Field("textMesh", &FloatingText::textMesh);
  t.Field("LifeTime", &FloatingText::LifeTime);
  t.Field("FadeEnd", &FloatingText::FadeEnd);
  t.Field("TextColor", &FloatingText::TextColor);
}

void FloatingText::Start() {
  _startTime = engine::Time::time();
  engine::Destroy(&gameObject(), LifeTime);
}

void FloatingText::SetText(const std::string& text) {
  if (engine::TextMesh* mesh = textMesh.Get()) mesh->text = text;
}

void FloatingText::Update() {
  if (FadeEnd) {
    const float age = engine::Time::time() - _startTime;
    const float fadeStart = LifeTime - 1.f;
    // Fading fills the last second: with LifeTime 3 and age 2.5, (3 - 2.5) / 1 gives alpha 0.5.
    if (age >= fadeStart) _alpha = std::clamp((LifeTime - age) / std::max(LifeTime - fadeStart, 1e-6f), 0.f, 1.f);
  }
  if (engine::TextMesh* mesh = textMesh.Get()) mesh->color = engine::Color(TextColor.r, TextColor.g, TextColor.b, _alpha);
  if (engine::Camera* cam = engine::Camera::main()) {
    engine::Transform& tr = transform();
    tr.SetLocalScale(glm::vec3(1.f));
    const glm::vec3 away = tr.position() - cam->transform().position();
    // At the camera's own position there is no direction to look along, so the rotation is kept.
    if (glm::dot(away, away) > 1e-12f) tr.LookAt(tr.position() + away);
  }
}

}  // namespace Vantor::Casual::SDK
