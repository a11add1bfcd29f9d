#include "engine/ui/FontAsset.h"

#include <fstream>
#include <iterator>

#include "engine/assets/AssetDatabase.h"

namespace engine {

void FontAsset::Describe(TypeBuilder<FontAsset>& t) { t.Base<ScriptableObject>(); }

FontAsset::FontAsset() = default;
FontAsset::~FontAsset() = default;

std::unique_ptr<FontAsset> FontAsset::FromBytes(std::vector<uint8_t> bytes, const std::string& name, std::string& error) {
  auto font = Font::FromMemory(bytes, name, nullptr);
  if (!font) {
    error = "not a TrueType font that can be read";
    return nullptr;
  }
  auto asset = std::make_unique<FontAsset>();
  asset->SetTypeInfo(&TypeOf<FontAsset>());
  asset->name = name;
  asset->bytes_ = std::move(bytes);
  asset->layout_ = std::move(font);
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
