/*
 * Exposes the texture's size fields to the type registry and finds its backend target through the
 * current render module. Nothing is cached here: each call asks the module again, and without one
 * the handle is empty.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/RenderModule.h"

namespace engine {

void RenderTexture::Describe(TypeBuilder<RenderTexture>& t) {
  t.Base<ScriptableObject>();
  t.Field("width", &RenderTexture::width);
  t.Field("height", &RenderTexture::height);
}

RenderTextureHandle RenderTexture::Handle() const {
  RenderModule* module = RenderModule::Current();
  return module ? module->TargetFor(*this) : RenderTextureHandle{};
}

TextureHandle RenderTexture::ColorTexture() const {
  RenderModule* module = RenderModule::Current();
  if (!module) return {};
  RenderTextureHandle target = module->TargetFor(*this);
  return target ? module->Backend().RenderTextureColor(target) : TextureHandle{};
}

}  // namespace engine
