#pragma once
// A sprite: a PNG from assets/sprites (or any folder) held as an RGBA image, with the
// nine-slice border that sliced images keep unstretched. Borders come from the
// borders.json beside the PNGs: {"panel": [left, top, right, bottom], ...} in pixels,
// keyed by file name without extension. Loaded once per run by the asset database and
// owned by it; its texture is made on first draw by the UI's resources.
#include <filesystem>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/render/Image.h"

namespace engine {

class AssetDatabase;

class Sprite final : public ScriptableObject {
 public:
  static void Describe(TypeBuilder<Sprite>& t);

  Image image;
  glm::vec4 border{0.f};  // left, top, right, bottom in pixels of the image

  int Width() const { return image.width; }
  int Height() const { return image.height; }

  /// The asset loader for ".png": the image and its border from borders.json. A border
  /// entry that is malformed or does not fit the image is reported through the
  /// database and dropped; the sprite still loads. nullptr and `error` for an image
  /// that cannot be read.
  static std::unique_ptr<Object> LoadPng(const std::filesystem::path& file, AssetDatabase& db, std::string& error);
};

}  // namespace engine
