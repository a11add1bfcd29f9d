/*
 * Translates between layer names and numbers, asking the current run's PhysicsModule when there is
 * one and the built-in names otherwise.
 */
#include "engine/physics/LayerMask.h"

#include "engine/physics/PhysicsModule.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view layerName) {
  if (PhysicsModule* m = PhysicsModule::Current()) return m->LayerOf(layerName);
  if (layerName.empty()) return -1;
  for (int i = 0; i < physics::kLayerCount; ++i)
    if (PhysicsModule::DefaultLayerName(i) == layerName) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (PhysicsModule* m = PhysicsModule::Current()) return m->LayerName(layer);
  return PhysicsModule::DefaultLayerName(layer);
}

int LayerMask::GetMask(const std::vector<std::string>& layerNames) {
  uint32_t mask = 0;
  for (const std::string& name : layerNames) {
    int layer = NameToLayer(name);
    if (layer < 0) Log::Error("LayerMask.GetMask: no layer is named \"" + name + "\"");
    else mask |= 1u << layer;
  }
  // With the built-in names, "Water" (4) and "UI" (5) give 16 | 32 = 48. Layer 31 sets the sign
  // bit, so such a mask is negative.
  return static_cast<int>(mask);
}

}  // namespace engine
