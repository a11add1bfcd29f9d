#pragma once
// Demo scene only: the operations its UI controls call through persistent listeners,
// so each widget visibly changes the 3D view (fog, light, sky, the floating title) or
// plays a haptic pulse (which shows the buzz mark).
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

namespace engine {

class DemoControls final : public Behaviour {
 public:
  static void Describe(TypeBuilder<DemoControls>& t);

  Ref<Camera> camera;     // its background (and the fog) follow the sky
  Ref<Light> light;
  Ref<TextMesh> title;    // the 3D text the input field writes
  Ref<Text> pageLabel;    // "page n of 3"

  void SetFog(bool on);
  void SetLightIntensity(float intensity);
  /// 0 dusk, 1 noon, 2 night.
  void SetSky(int sky);
  void SetTitle(std::string text);
  void ShowPage(int page);
  void Buzz();
};

}  // namespace engine
