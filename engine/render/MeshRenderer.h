#pragma once
// Draws one of the built-in meshes (see Primitives.h for their sizes) with the object's
// transform. One component holds both the mesh and the materials: `mesh` names the
// primitive, so data needs no separate mesh filter. Composed models are children, each
// with its own renderer.
//
// Materials, one per sub-mesh: `sharedMaterial` draws sub-mesh 0 and `subMaterials`
// sub-meshes 1, 2, … in order (a head's skin and its face). A sub-mesh past the list
// draws with the last material there is. Data: {"mesh": "Head", "sharedMaterial":
// "@materials/skin", "subMaterials": ["@materials/face"]}.
// Material number i (0 = sharedMaterial) is the asset many renderers may name;
// material(i) gives this renderer its own copy on first access (and the slot then names
// that copy), so changing it changes this renderer only. Copies live as long as the
// renderer. A clone of the object (Instantiate) gets copies of its own when it wakes.
// Without a material the mesh draws white and lit.
#include <memory>
#include <vector>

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
  Ref<Material> sharedMaterial;              // = none; sub-mesh 0
  std::vector<Ref<Material>> subMaterials;   // = empty; sub-meshes 1, 2, …

  /// 1 + subMaterials.size().
  int MaterialCount() const { return 1 + static_cast<int>(subMaterials.size()); }
  /// The slot of material number `index` (0 = sharedMaterial); null out of range.
  Ref<Material>* MaterialSlot(int index);

  /// This renderer's own copy of material 0 (see material(int)).
  Material* material() { return material(0); }
  /// This renderer's own copy of material number `index`, copied from the slot's
  /// material (or a new white one) on first access; later calls return the same copy
  /// while the slot names it. Null for an index out of range.
  Material* material(int index);
  /// What sub-mesh `subMesh` draws with now, or null (white).
  const Material* DrawMaterial(int subMesh = 0) const;
  bool HasOwnMaterial(int index = 0) const;

  void Awake() override;

 private:
  std::vector<std::unique_ptr<Material>> instances_;  // by material number
};

}  // namespace engine
