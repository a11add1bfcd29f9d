#include "engine/render/MeshRenderer.h"

namespace engine {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
  RegisterEnum<PrimitiveType>("PrimitiveType", {{"Cube", PrimitiveType::Cube},
                                                {"Sphere", PrimitiveType::Sphere},
                                                {"Capsule", PrimitiveType::Capsule},
                                                {"Cylinder", PrimitiveType::Cylinder},
                                                {"Cone", PrimitiveType::Cone},
                                                {"Plane", PrimitiveType::Plane},
                                                {"Quad", PrimitiveType::Quad}});
  t.Base<Component>();
  t.Field("mesh", &MeshRenderer::mesh);
  t.Field("sharedMaterial", &MeshRenderer::sharedMaterial);
}

MeshRenderer::~MeshRenderer() = default;

Material* MeshRenderer::material() {
  if (HasOwnMaterial()) return instance_.get();
  const Material* shared = sharedMaterial.Get();
  instance_ = shared ? shared->Clone() : Material::Create("Default-Material (Instance)");
  instance_->owner_ = GetInstanceId();
  sharedMaterial = instance_.get();
  return instance_.get();
}

void MeshRenderer::Awake() {
  // A clone names its original's copy, which dies with the original: take one of our own.
  const Material* shared = sharedMaterial.Get();
  if (shared && shared->InstanceOwner() && shared->InstanceOwner() != GetInstanceId()) {
    instance_ = shared->Clone();
    instance_->name = shared->name;
    instance_->owner_ = GetInstanceId();
    sharedMaterial = instance_.get();
  }
}

}  // namespace engine
