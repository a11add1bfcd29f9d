#pragma once
// A sprite: a PNG from assets/sprites (or any folder), with the nine-slice border that
// sliced images keep unstretched. Borders come from the borders.json beside the PNGs:
// {"panel": [left, top, right, bottom], ...} in pixels, keyed by file name without
// extension. Loaded once per run by the asset database and owned by it; its texture is
// made on first draw by the UI's resources.
//
// A sprite loaded from a file keeps the file's compressed bytes, not its pixels: they
// are decoded when a texture is made from them. The skin icons alone are 14 MiB of
// RGBA, held for the whole run and decoded (30 ms) at every start although most
// runs never open the skins window.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/render/Image.h"

namespace engine {

class AssetDatabase;

class Sprite final : public ScriptableObject {
 public:
  static void Describe(TypeBuilder<Sprite>& t);

  /// The pixels of a sprite made in code; empty for one loaded from a file.
  Image image;
  glm::vec4 border{0.f};  // left, top, right, bottom in pixels of the image

  int Width() const { return image.Empty() ? fileWidth_ : image.width; }
  int Height() const { return image.Empty() ? fileHeight_ : image.height; }

  /// The RGBA pixels to make a texture of: `image` for a sprite made in code, else the
  /// file's bytes decoded now (each call decodes again; callers make one texture). An
  /// empty image when there are none, or when the bytes do not decode (logged, naming
  /// the file).
  Image Pixels() const;

  /// The asset loader for ".png": the image's size and its border from borders.json.
  /// The file's chunks and header are checked here; its pixels are decoded on first
  /// use. A border entry that is malformed or does not fit the image is reported
  /// through the database and dropped; the sprite still loads. nullptr and `error`
  /// for an image that cannot be read.
  static std::unique_ptr<Object> LoadPng(const std::filesystem::path& file, AssetDatabase& db, std::string& error);

 private:
  std::vector<uint8_t> png_;  // the file's bytes, for a sprite loaded from one
  int fileWidth_ = 0, fileHeight_ = 0;
};

}  // namespace engine
