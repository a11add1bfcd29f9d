/*
 * Applies the value of a UI event to the scene: each operation resolves the reference it needs
 * when called and skips that write if nothing is there. Fog and ambient light go through
 * RenderSettings instead, so they change without any reference set.
 */
#include "engine/demo/DemoControls.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/platform/Haptics.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {
struct Sky {
  Color background;
  Color ambient;
};
constexpr std::array<Sky, 3> kSkies{{
    {{0.55f, 0.62f, 0.78f, 1}, {0.38f, 0.38f, 0.45f, 1}},  // dusk
    {{0.62f, 0.80f, 0.96f, 1}, {0.50f, 0.52f, 0.55f, 1}},  // noon
    {{0.08f, 0.10f, 0.20f, 1}, {0.12f, 0.12f, 0.22f, 1}},  // night
}};
}  // namespace

// Listeners in data find operations by these names and their argument count, so renaming one
// breaks the listeners that use it.
void DemoControls::Describe(TypeBuilder<DemoControls>& t) {
  t.Base<Behaviour>();
  t.Field("camera", &DemoControls::camera);
  t.Field("light", &DemoControls::light);
  t.Field("title", &DemoControls::title);
  t.Field("pageLabel", &DemoControls::pageLabel);
  t.Method("SetFog", &DemoControls::SetFog);
  t.Method("SetLightIntensity", &DemoControls::SetLightIntensity);
  t.Method("SetSky", &DemoControls::SetSky);
  t.Method("SetTitle", &DemoControls::SetTitle);
  t.Method("ShowPage", &DemoControls::ShowPage);
  t.Method("Buzz", &DemoControls::Buzz);
}

void DemoControls::SetFog(bool on) { RenderSettings::SetFog(on); }

void DemoControls::SetLightIntensity(float intensity) {
  if (Light* l = light.Get()) l->intensity = intensity;
}

void DemoControls::SetSky(int sky) {
  // Out-of-range values take the nearest sky: 7 gives index 2 (night), -1 gives index 0 (dusk).
  const Sky& s = kSkies[static_cast<size_t>(std::clamp(sky, 0, static_cast<int>(kSkies.size()) - 1))];
  if (Camera* c = camera.Get()) c->backgroundColor = s.background;
  // Fog shares the background colour, so distant geometry fades into the sky.
  RenderSettings::SetFogColor(s.background);
  RenderSettings::SetAmbientLight(s.ambient);
}

void DemoControls::SetTitle(std::string text) {
  if (TextMesh* t = title.Get()) t->text = std::move(text);
}

void DemoControls::ShowPage(int page) {
  // Pages count from 0: page 0 shows "page 1 of 3", and 5 is clamped to 2 and shows "page 3 of 3".
  if (Text* label = pageLabel.Get()) label->text = fmt::format("page {} of 3", std::clamp(page, 0, 2) + 1);
}

void DemoControls::Buzz() { Haptics::Current().Play(HapticKind::LightImpact); }

}  // namespace engine
