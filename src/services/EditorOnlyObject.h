#pragma once
// Keeps its object only in runs as the editor (`--editor`): elsewhere the object is
// switched off when it wakes. The developer panel and frame-rate toggle wear it.
#include "engine/object/Behaviour.h"

namespace Vantor::AppSDK {

class EditorOnlyObject : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<EditorOnlyObject>& t);
  void Awake() override;
};

}  // namespace Vantor::AppSDK
