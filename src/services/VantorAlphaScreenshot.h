#pragma once
// Renders the camera on its object into a large image with a transparent background
// and saves it as PNG: store art, trailers. The shot is Width x Height times UpScale;
// it is bounded to MAX_PIXELS (the size is scaled down, keeping its shape, with a
// warning) so a typo in the fields cannot exhaust memory. Shots go under the data
// directory, in Screenshots/, each under a name of its own.
#include <filesystem>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/render/Image.h"

namespace Vantor::AppSDK::Dev {

class VantorAlphaScreenshot : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<VantorAlphaScreenshot>& t);
  static constexpr long long MAX_PIXELS = 4096LL * 4096LL;  // 64 MiB of RGBA

  int Width = 1000;            // = 1000
  int Height = 1000;           // = 1000
  int UpScale = 4;             // = 4
  bool AlphaBackground = true; // = true

  /// The camera's picture at the (bounded) shot size; empty (and logged) without a
  /// camera or a renderer.
  engine::Image Screenshot();
  /// Writes Screenshot() to a new file; returns its path, empty when nothing was written.
  std::string SaveScreenshot();
  /// The shot size the fields ask for, bounded.
  static void ShotSize(int width, int height, int upScale, int& outWidth, int& outHeight);
};

}  // namespace Vantor::AppSDK::Dev
