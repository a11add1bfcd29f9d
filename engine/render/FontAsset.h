#pragma once
// A TrueType font file from assets/fonts, as the UI names fonts. It holds the file's
// one copy in memory (a shared FontFace): each renderer makes a Font over that face
// whose atlas lives in its backend, and the asset has a font of its own without a
// backend that measures and lays out text (for tests and headless runs; its quads
// name no texture). Owned by the asset database for the run.
//
// Fallbacks: the fonts asked for when this one lacks a code point (the UI gives
// every font the shipped CJK font). They are loaded on first need.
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

  const std::shared_ptr<const FontFace>& Face() const { return face_; }
  /// The backend-free font; nullptr (logged once) for a font that can only serve as
  /// a fallback (one without '?' or a space, as CJK fonts often are).
  Font* LayoutFont();

  /// Where fonts made from this asset find their fallbacks; set before the first
  /// layout (a font already made keeps the source it was made with).
  void SetFallbacks(Font::FallbackSource source) { fallbacks_ = std::move(source); }
  const Font::FallbackSource& Fallbacks() const { return fallbacks_; }

  /// From bytes already read; nullptr and `error` when they are not a usable font.
  static std::unique_ptr<FontAsset> FromBytes(std::vector<uint8_t> bytes, const std::string& name, std::string& error);
  /// The asset loader for ".ttf".
  static std::unique_ptr<Object> LoadTtf(const std::filesystem::path& file, AssetDatabase& db, std::string& error);

 private:
  std::shared_ptr<const FontFace> face_;
  Font::FallbackSource fallbacks_;
  std::unique_ptr<Font> layout_;
  bool layoutTried_ = false;
};

}  // namespace engine
