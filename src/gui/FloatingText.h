#pragma once
// The floating "+N" of a score pick-up: stands where it was made, faces the camera,
// optionally fades over its last second, and removes itself after LifeTime.
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/TextMesh.h"

namespace Vantor::Casual::SDK {

class FloatingText : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<FloatingText>& t);

  void Start() override;
  void Update() override;

  void SetText(const std::string& text);

  // Editor-set.
  engine::Ref<engine::TextMesh> textMesh;
  float LifeTime = 1.f;  // = 1 second
  bool FadeEnd = false;
  engine::Color TextColor{1, 1, 1, 1};  // = white

  float Alpha() const { return _alpha; }

 private:
  float _alpha = 1.f;
  float _startTime = 0.f;
};

}  // namespace Vantor::Casual::SDK
