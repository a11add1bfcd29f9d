/*
 * Passes a level's chosen graphics preset to the GraphicsManager once, when the component starts.
 * Without a manager it logs the object's path and the preset's name, and the graphics stay as they
 * were.
 */
#include "gui/LevelGraphicsPreset.h"

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "gui/GraphicsManager.h"

namespace Vantor::Casual::SDK {

void LevelGraphicsPreset::Describe(engine::TypeBuilder<LevelGraphicsPreset>& t) {
  // The enum is registered first because the GraphicsPreset field below is of that type.
  RegisterGraphicsPresetsEnum();
  t.Base<engine::Behaviour>();
  t.Field("GraphicsPreset", &LevelGraphicsPreset::GraphicsPreset);
}

void LevelGraphicsPreset::Start() {
  if (GraphicsManager* graphics = GraphicsManager::Instance()) {
    graphics->ChangePreset(GraphicsPreset);
    return;
  }
  engine::Log::Error("LevelGraphicsPreset on " + transform().HierarchyPath() + ": no GraphicsManager in the scene; " +
                     GraphicsPresetName(GraphicsPreset) + " is not applied");
}

}  // namespace Vantor::Casual::SDK
