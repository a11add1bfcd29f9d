/*
 * Resolves material numbers to slots and gives a renderer private copies on demand. The copies are
 * owned by instances_, while the slots only refer to them, and both use the same numbering.
 * DrawMaterial reads a slot without copying, material() makes a copy when needed, and Awake
 * replaces copies that belong to another renderer.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
  RegisterEnum<PrimitiveType>("PrimitiveType", {{"Cube", PrimitiveType::Cube},
                                                {"Sphere", PrimitiveType::Sphere},
                                                {"Capsule", PrimitiveType::Capsule},
                                                {"Cylinder", PrimitiveType::Cylinder},
                                                {"Cone", PrimitiveType::Cone},
                                                {"Plane", PrimitiveType::Plane},
                                                {"Quad", PrimitiveType::Quad},
                                                {"Head", PrimitiveType::Head}});
  t.Base<Component>();
  t.Field("mesh", &MeshRenderer::mesh);
  t.Field("sharedMaterial", &MeshRenderer::sharedMaterial);
  t.Field("subMaterials", &MeshRenderer::subMaterials);
}

MeshRenderer::~MeshRenderer() = default;

// The pointer leads into the component or into subMaterials, so it must not be kept across a
// change to that vector's size.
Ref<Material>* MeshRenderer::MaterialSlot(int index) {
  if (index == 0) return &sharedMaterial;
  if (index < 0 || index >= MaterialCount()) return nullptr;
  return &subMaterials[static_cast<size_t>(index - 1)];
}

// Owning a copy is not enough: once the slot is pointed at another material this turns false, and
// the next material() call replaces the old copy with one of the new material.
bool MeshRenderer::HasOwnMaterial(int index) const {
  if (index < 0 || index >= MaterialCount() || static_cast<size_t>(index) >= instances_.size()) return false;
  const Material* own = instances_[static_cast<size_t>(index)].get();
  const Ref<Material>& slot = index == 0 ? sharedMaterial : subMaterials[static_cast<size_t>(index - 1)];
  return own && slot.Get() == own;
}

Material* MeshRenderer::material(int index) {
  Ref<Material>* slot = MaterialSlot(index);
  if (!slot) return nullptr;
  const auto i = static_cast<size_t>(index);
  if (HasOwnMaterial(index)) return instances_[i].get();
  if (instances_.size() <= i) instances_.resize(i + 1);
  const Material* shared = slot->Get();
  instances_[i] = shared ? shared->Clone() : Material::Create("Default-Material (Instance)");
  instances_[i]->owner_ = GetInstanceId();
  *slot = instances_[i].get();
  return instances_[i].get();
}

const Material* MeshRenderer::DrawMaterial(int subMesh) const {
  if (subMesh <= 0 || subMaterials.empty()) return sharedMaterial.Get();
  // With two subMaterials, sub-mesh 5 gives min(5, 2) - 1 = 1, the last entry.
  const size_t i = std::min(static_cast<size_t>(subMesh), subMaterials.size()) - 1;
  return subMaterials[i].Get();
}

void MeshRenderer::Awake() {
  // A clone names its original's copies, which die with the original: take our own.
  for (int index = 0; index < MaterialCount(); ++index) {
    Ref<Material>* slot = MaterialSlot(index);
    const Material* shared = slot->Get();
    // Skips empty slots, shared materials, which have no owner, and copies this renderer already
    // owns.
    if (!shared || !shared->InstanceOwner() || shared->InstanceOwner() == GetInstanceId()) continue;
    const auto i = static_cast<size_t>(index);
    if (instances_.size() <= i) instances_.resize(i + 1);
    instances_[i] = shared->Clone();
    // Clone adds " (Instance)" to a name that already carries it, so the original name is put
    // back.
    instances_[i]->name = shared->name;
    instances_[i]->owner_ = GetInstanceId();
    *slot = instances_[i].get();
  }
}

}  // namespace engine
