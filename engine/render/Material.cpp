/*
 * Registers a material's serialised fields and makes materials in code. Clone builds on Create, so
 * a copy gets its type info and name by the same path as a fresh material.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::Describe(TypeBuilder<Material>& t) {
  t.Base<ScriptableObject>();
  t.Field("color", &Material::color);
  t.Field("mainTexture", &Material::mainTexture);
  t.Field("mainTextureOffset", &Material::mainTextureOffset);
  t.Field("mainTextureScale", &Material::mainTextureScale);
  t.Field("lit", &Material::lit);
  t.Field("transparent", &Material::transparent);
  t.Field("doubleSided", &Material::doubleSided);
}

std::unique_ptr<Material> Material::Create(std::string name) {
  auto m = std::make_unique<Material>();
  m->SetTypeInfo(&TypeOf<Material>());
  m->name = std::move(name);
  return m;
}

std::unique_ptr<Material> Material::Clone() const {
  auto m = Create(name + " (Instance)");
  // The copy's owner_ stays empty; MeshRenderer sets it afterwards. A new setting has to be added
  // here as well as in Describe.
  m->assetPath = assetPath;
  m->color = color;
  m->mainTexture = mainTexture;
  m->mainTextureOffset = mainTextureOffset;
  m->mainTextureScale = mainTextureScale;
  m->lit = lit;
  m->transparent = transparent;
  m->doubleSided = doubleSided;
  return m;
}

}  // namespace engine
