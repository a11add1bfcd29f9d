#pragma once
// A TrueType font file from assets/fonts, as the UI names fonts. It keeps the file's
// bytes, so each renderer can make a Font whose atlases live in its backend, and a
// font of its own without a backend that measures and lays out text (for tests and
// headless runs; its quads name no texture). Owned by the asset database for the run.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/render/Font.h"

namespace engine {

class AssetDatabase;

class FontAsset final : public ScriptableObject {
 public:
  static void Describe(TypeBuilder<FontAsset>& t);
  FontAsset();
  ~FontAsset() override;

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  /// The backend-free font; never null for a loaded asset.
  Font& LayoutFont() { return *layout_; }

  /// From bytes already read; nullptr and `error` when they are not a usable font.
  static std::unique_ptr<FontAsset> FromBytes(std::vector<uint8_t> bytes, const std::string& name, std::string& error);
  /// The asset loader for ".ttf".
  static std::unique_ptr<Object> LoadTtf(const std::filesystem::path& file, AssetDatabase& db, std::string& error);

 private:
  std::vector<uint8_t> bytes_;
  std::unique_ptr<Font> layout_;
};

}  // namespace engine
