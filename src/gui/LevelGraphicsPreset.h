#pragma once
// Sits on a level template's root beside its LevelController and applies the level's
// graphics preset when the level starts. The level controller has no preset of its
// own yet; once it has, levels name the preset there and drop this component.
#include "engine/object/Behaviour.h"
#include "gui/GraphicsPresetsEnum.h"

namespace Vantor::Casual::SDK {

class LevelGraphicsPreset : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<LevelGraphicsPreset>& t);

  /// Applies GraphicsPreset through the scene's GraphicsManager (an error without one).
  void Start() override;

  GraphicsPresetsEnum GraphicsPreset = GraphicsPresetsEnum::Default;  // = Default
};

}  // namespace Vantor::Casual::SDK
