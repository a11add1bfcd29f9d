/*
 * Turns the bytes of a .ttf into an asset holding one shared face, and builds its backend-free
 * layout font from that face on first request.
 */
#include "engine/render/FontAsset.h"


#include "engine/assets/AssetDatabase.h"
#include "engine/platform/FileBytes.h"

namespace engine {

void FontAsset::Describe(TypeBuilder<FontAsset>& t) { t.Base<ScriptableObject>(); }

FontAsset::FontAsset() = default;
FontAsset::~FontAsset() = default;

Font* FontAsset::LayoutFont() {
  // The flag, not the pointer, records the attempt: after a failure later calls return nullptr
  // without trying again.
  if (!layoutTried_) {
    layoutTried_ = true;
    layout_ = Font::FromFace(face_, nullptr, fallbacks_);
  }
  return layout_.get();
}

std::unique_ptr<FontAsset> FontAsset::FromBytes(std::vector<uint8_t> bytes, const std::string& name, std::string& error) {
  auto face = FontFace::FromMemory(std::move(bytes), name, error);
  if (!face) return nullptr;
  auto asset = std::make_unique<FontAsset>();
  asset->SetTypeInfo(&TypeOf<FontAsset>());
  asset->name = name;
  asset->face_ = std::move(face);
  return asset;
}

std::unique_ptr<Object> FontAsset::LoadTtf(const std::filesystem::path& file, AssetDatabase& db, std::string& error) {
  std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(file);
  if (!bytes) {
    error = "cannot open the file";
    return nullptr;
  }
  // The stem drops only the last extension, so "a.b.ttf" is named "a.b"; on failure `error` comes
  // from the face parser.
  auto asset = FromBytes(std::move(*bytes), file.stem().string(), error);
  if (asset) asset->assetPath = db.Relative(file);
  return asset;
}

}  // namespace engine
