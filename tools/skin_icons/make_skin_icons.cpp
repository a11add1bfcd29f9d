// Draws every skin's icons from its template: the skin's preview model rendered alone
// off-screen on a transparent background (RenderModule::RenderCamera), and the locked
// icon as the same picture's silhouette.
//   xvfb-run -a make_skin_icons [assets-dir] [output-dir]
//   (defaults: assets, assets/sprites/skins)
// Writes skin_<index>_unlocked.png and skin_<index>_locked.png per catalogue record,
// reads each back through the engine's decoder as a check, and exits non-zero when a
// skin cannot be drawn. Then tools/make_skins.py points the catalogue at them.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "GameTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/setup/EngineRuntime.h"
#include "engine/setup/EngineTypes.h"
#include "engine/object/Runtime.h"
#include "engine/setup/StandardModules.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/gl/Window.h"
#include "skins/SkinsConfigurationPreset.h"

namespace {

namespace fs = std::filesystem;

constexpr int kIconSide = 256;
// The silhouette's colour: the locked cells' dark slate.
constexpr uint8_t kLocked[3] = {0x3A, 0x42, 0x55};

engine::Image Silhouette(const engine::Image& picture) {
  engine::Image out = picture;
  for (size_t i = 0; i + 3 < out.pixels.size(); i += 4) {
    out.pixels[i] = kLocked[0];
    out.pixels[i + 1] = kLocked[1];
    out.pixels[i + 2] = kLocked[2];
  }
  return out;
}

bool HasShape(const engine::Image& image) {
  size_t opaque = 0;
  for (size_t i = 3; i < image.pixels.size(); i += 4)
    if (image.pixels[i] > 0) ++opaque;
  // Something was drawn, and not over the whole picture (the background stayed clear).
  return opaque > 0 && opaque < image.pixels.size() / 4;
}

bool WriteChecked(const fs::path& path, const engine::Image& image) {
  if (!engine::WritePng(path.string(), image)) {
    std::fprintf(stderr, "make_skin_icons: could not write %s\n", path.string().c_str());
    return false;
  }
  const std::optional<engine::Image> back = engine::Image::Load(path.string());
  if (!back || back->width != image.width || back->height != image.height) {
    std::fprintf(stderr, "make_skin_icons: %s does not read back\n", path.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path assets = argc > 1 ? argv[1] : "assets";
  const fs::path out = argc > 2 ? fs::path(argv[2]) : assets / "sprites" / "skins";
  engine::RegisterEngineTypes();
  palvo::RegisterGameTypes();
  engine::RuntimeOptions options;
  options.assetsDir = assets;
  options.dataDir = fs::temp_directory_path() / "palvo_skin_icons";
  engine::EngineRuntime rt(options);
  engine::InstallStandardModules(rt, true);
  engine::RenderModule& render = engine::InstallRender(rt);
  engine::WindowOptions windowOptions;
  windowOptions.hidden = true;
  windowOptions.width = kIconSide;
  windowOptions.height = kIconSide;
  std::shared_ptr<engine::Window> window = engine::Window::Create(windowOptions);
  std::unique_ptr<engine::GlRenderBackend> backend = window ? engine::GlRenderBackend::Create(*window) : nullptr;
  if (!backend) {
    std::fprintf(stderr, "make_skin_icons: no OpenGL window (run it under xvfb-run)\n");
    return 1;
  }
  render.SetBackend(std::move(backend), window, false);

  auto* preset = rt.Assets().Load<Vantor::Casual::SDK::SkinsConfigurationPreset>("config/skins_preset");
  if (!preset) {
    std::fprintf(stderr, "make_skin_icons: no skin catalogue at %s/config/skins_preset.json\n", assets.string().c_str());
    return 1;
  }

  // The stage: a three-quarter view of a standing character, lit from the front left.
  engine::RenderSettings::SetFog(false);
  engine::RenderSettings::SetAmbientLight(engine::Color{0.55f, 0.55f, 0.6f, 1});
  engine::GameObject* sun = rt.CreateGameObject("Sun");
  sun->transform().SetLocalEulerAngles({40, 200, 0});
  sun->AddComponent<engine::Light>();
  engine::GameObject* eye = rt.CreateGameObject("IconCamera");
  eye->transform().SetPosition({0, 1.17f, 4.8f});
  eye->transform().SetLocalEulerAngles({0, 180, 0});
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->fieldOfView = 29;
  engine::GameObject* stand = rt.CreateGameObject("Stand");
  stand->transform().SetLocalEulerAngles({0, -20, 0});

  std::error_code ec;
  fs::create_directories(out, ec);
  int failures = 0;
  for (const Vantor::Casual::SDK::Skin& skin : preset->Skins) {
    engine::GameObject* templ = skin.SkinPreviewTemplate.Get() ? skin.SkinPreviewTemplate.Get() : skin.SkinTemplate.Get();
    if (!templ) {
      std::fprintf(stderr, "make_skin_icons: skin %d has no template to draw\n", skin.Index);
      ++failures;
      continue;
    }
    engine::GameObject* model = engine::Instantiate(*templ, &stand->transform());
    rt.Tick(1.0 / 60.0);  // start steps and the first pose of its animator
    std::string error;
    engine::Image picture = render.RenderCamera(*camera, kIconSide, kIconSide, true, error);
    engine::Destroy(model);
    rt.Tick(1.0 / 60.0);
    if (picture.width == 0 || !HasShape(picture)) {
      std::fprintf(stderr, "make_skin_icons: skin %d drew nothing %s\n", skin.Index, error.c_str());
      ++failures;
      continue;
    }
    const std::string base = "skin_" + std::to_string(skin.Index);
    if (!WriteChecked(out / (base + "_unlocked.png"), picture) || !WriteChecked(out / (base + "_locked.png"), Silhouette(picture)))
      ++failures;
  }
  std::printf("make_skin_icons: %zu skins, %d failed, into %s\n", preset->Skins.size(), failures, out.string().c_str());
  return failures == 0 ? 0 : 1;
}
