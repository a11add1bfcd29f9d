/*
 * Turns the bytes of a TrueType file into a font asset and hands out its layout font. LoadTtf
 * reads the file and passes the bytes to FromBytes, which parses the face, tries a layout on it
 * and keeps only the face. LayoutFont builds the lasting one when it is first asked for.
 */
#include "engine/ui/FontAsset.h"

#include <fstream>
#include <iterator>

#include "engine/assets/AssetDatabase.h"

namespace engine {

void FontAsset::Describe(TypeBuilder<FontAsset>& t) { t.Base<ScriptableObject>(); }

FontAsset::FontAsset() = default;
FontAsset::~FontAsset() = default;

// Built from face_ on the first call and then reused, so later calls return the same Font.
Font& FontAsset::LayoutFont() {
  if (!layout_) layout_ = Font::FromFace(face_, nullptr, fallbacks_);
  return *layout_;
}

std::unique_ptr<FontAsset> FontAsset::FromBytes(std::vector<uint8_t> bytes, const std::string& name, std::string& error) {
  auto face = FontFace::FromMemory(std::move(bytes), name, error);
  if (!face) return nullptr;
  // A font the layout cannot lean on (no '?', no space) is refused here, once.
  auto layout = Font::FromFace(face, nullptr);
  if (!layout) {
    error = "not a TrueType font that can be read";
    return nullptr;
  }
  auto asset = std::make_unique<FontAsset>();
  asset->SetTypeInfo(&TypeOf<FontAsset>());
  asset->name = name;
  asset->face_ = std::move(face);
  return asset;
}

std::unique_ptr<Object> FontAsset::LoadTtf(const std::filesystem::path& file, AssetDatabase& db, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto asset = FromBytes(std::move(bytes), file.stem().string(), error);
  if (asset) asset->assetPath = db.Relative(file);
  return asset;
}

}  // namespace engine
