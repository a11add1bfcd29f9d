/*
 * Renders the camera on this object into an image and saves it as a PNG under the persistent data
 * path. SaveScreenshot calls Screenshot, which asks ShotSize for dimensions within the pixel and
 * side limits before rendering. Failures are logged and travel on as an empty image or an empty
 * path, so a returned path means the file was written.
 */
#include "services/VantorAlphaScreenshot.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"

namespace Vantor::AppSDK::Dev {

void VantorAlphaScreenshot::Describe(engine::TypeBuilder<VantorAlphaScreenshot>& t) {
  t.Base<engine::Behaviour>();
  t.Field("Width", &VantorAlphaScreenshot::Width);
  t.Field("Height", &VantorAlphaScreenshot::Height);
  t.Field("UpScale", &VantorAlphaScreenshot::UpScale);
  t.Field("AlphaBackground", &VantorAlphaScreenshot::AlphaBackground);
  t.Method("SaveScreenshot", &VantorAlphaScreenshot::SaveScreenshot);
}

void VantorAlphaScreenshot::ShotSize(int width, int height, int upScale, int& outWidth, int& outHeight) {
  // Worked out in double, so large sizes cannot overflow an int. A scale factor below 1 counts as
  // 1, and a side is at least 1.
  const double w = std::max(1.0, static_cast<double>(width) * std::max(1, upScale));
  const double h = std::max(1.0, static_cast<double>(height) * std::max(1, upScale));
  double scale = 1;
  // The square root spreads the cut over both sides: at four times MAX_PIXELS the scale is 0.5,
  // which halves each side and quarters the area.
  if (w * h > static_cast<double>(MAX_PIXELS)) scale = std::sqrt(static_cast<double>(MAX_PIXELS) / (w * h));
  const double side = engine::RenderModule::MAX_RENDER_SIDE;
  // The tightest limit wins for both sides, which keeps the proportions. As scale starts at 1, a
  // shot is never enlarged here.
  scale = std::min({scale, side / w, side / h});
  // Rounding down keeps the result within the limits; the lower bound of 1 saves a very thin shot
  // from a zero side.
  outWidth = std::max(1, static_cast<int>(std::floor(w * scale)));
  outHeight = std::max(1, static_cast<int>(std::floor(h * scale)));
}

engine::Image VantorAlphaScreenshot::Screenshot() {
  engine::Camera* camera = GetComponent<engine::Camera>();
  engine::RenderModule* render = engine::RenderModule::Current();
  if (!camera || !render) {
    engine::Log::Error("VantorAlphaScreenshot on " + gameObject().name() + ": no camera or no renderer");
    return {};
  }
  int w = 0, h = 0;
  ShotSize(Width, Height, UpScale, w, h);
  // The request is multiplied in 64 bits, so the comparison holds even where the product would not
  // fit an int.
  if (static_cast<long long>(w) != static_cast<long long>(Width) * UpScale ||
      static_cast<long long>(h) != static_cast<long long>(Height) * UpScale)
    engine::Log::Warning(fmt::format("VantorAlphaScreenshot: {}x{} x{} is more than a shot may be; taking {}x{}",
                                     Width, Height, UpScale, w, h));
  std::string error;
  engine::Image image = render->RenderCamera(*camera, w, h, AlphaBackground, error);
  if (!error.empty()) engine::Log::Error("VantorAlphaScreenshot: " + error);
  return image;
}

std::string VantorAlphaScreenshot::SaveScreenshot() {
  namespace fs = std::filesystem;
  engine::Image image = Screenshot();
  // Screenshot has already logged the reason, so nothing is added here.
  if (image.Empty()) return {};
  const fs::path dir = engine::Application::Current().PersistentDataPath() / "Screenshots";
  std::error_code ec;
  // With the error code this call does not throw on a file system error; a missing folder shows up
  // when the PNG is written.
  fs::create_directories(dir, ec);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  // Underscores stand between the time parts in place of colons, which some file systems refuse in
  // names.
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H_%M_%S", &local);
  const std::string base = engine::Application::Current().ProductName() + "_" + stamp;
  // The first shot of a second gets the plain name, the next ones end in _2 and _3. If the
  // existence check fails, it returns false and the loop ends.
  fs::path path = dir / (base + ".png");
  // Two shots in one second get their own names.
  for (int n = 2; fs::exists(path, ec); ++n) path = dir / fmt::format("{}_{}.png", base, n);
  if (!engine::WritePng(path.string(), image)) {
    engine::Log::Error("VantorAlphaScreenshot: could not write " + path.string());
    return {};
  }
  engine::Log::Info("VantorAlphaScreenshot: wrote " + path.string());
  return path.string();
}

}  // namespace Vantor::AppSDK::Dev
