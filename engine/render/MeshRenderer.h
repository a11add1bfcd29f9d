#pragma once
// Draws one of the built-in meshes (see Primitives.h for their sizes) with the object's
// transform. One component holds both the mesh and the material: `mesh` names the
// primitive, so data needs no separate mesh filter. Composed models are children, each
// with its own renderer.
//
// Materials: `sharedMaterial` is the asset many renderers may name; material() gives
// this renderer its own copy on first access (and sharedMaterial then names that copy),
// so changing it changes this renderer only. The copy lives as long as the renderer.
// A clone of the object (Instantiate) gets a copy of its own when it wakes.
// Without a material the mesh draws white and lit.
#include <memory>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"

namespace engine {

class MeshRenderer final : public Component {
 public:
  static void Describe(TypeBuilder<MeshRenderer>& t);
  ~MeshRenderer() override;

  PrimitiveType mesh = PrimitiveType::Cube;  // = Cube
  Ref<Material> sharedMaterial;              // = none

  /// This renderer's own material, copied from sharedMaterial (or a new white one) on
  /// first access; later calls return the same copy while sharedMaterial names it.
  Material* material();
  /// What it draws with now: sharedMaterial's target, or null (white).
  const Material* DrawMaterial() const { return sharedMaterial.Get(); }
  bool HasOwnMaterial() const { return instance_ && sharedMaterial.Get() == instance_.get(); }

  void Awake() override;

 private:
  std::unique_ptr<Material> instance_;
};

}  // namespace engine
