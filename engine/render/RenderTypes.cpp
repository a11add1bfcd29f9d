/*
 * Touches TypeOf for the render components and assets, so that their type descriptions are
 * registered by one call instead of on first use.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextMesh.h"

namespace engine {

void RegisterRenderTypes() {
  TypeOf<Camera>();
  TypeOf<Light>();
  TypeOf<Material>();
  TypeOf<MeshRenderer>();
  TypeOf<ParticleSystem>();
  TypeOf<RenderTexture>();
  TypeOf<TextMesh>();
}

}  // namespace engine
