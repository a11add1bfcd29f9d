#include "engine/render/Sprite.h"


#include "engine/assets/AssetDatabase.h"
#include "engine/platform/FileBytes.h"

namespace engine {

void Sprite::Describe(TypeBuilder<Sprite>& t) {
  t.Base<ScriptableObject>();
  t.Field("border", &Sprite::border);
}

Image Sprite::Pixels() const {
  if (!image.Empty() || png_.empty()) return image;
  std::optional<Image> decoded = Image::Decode(png_, assetPath);
  return decoded ? std::move(*decoded) : Image{};
}

std::unique_ptr<Object> Sprite::LoadPng(const std::filesystem::path& file, AssetDatabase& db, std::string& error) {
  std::optional<std::vector<uint8_t>> read = ReadFileBytes(file);
  if (!read) {
    error = "cannot open the file";
    return nullptr;
  }
  std::vector<uint8_t> bytes = std::move(*read);
  // Inspect logs its own error naming the file; the database reports it again with the path.
  int width = 0, height = 0;
  if (!Image::Inspect(bytes, db.Relative(file), width, height)) {
    error = "not a readable image";
    return nullptr;
  }
  auto sprite = std::make_unique<Sprite>();
  sprite->SetTypeInfo(&TypeOf<Sprite>());
  sprite->name = file.stem().string();
  sprite->assetPath = db.Relative(file);
  sprite->png_ = std::move(bytes);
  sprite->fileWidth_ = width;
  sprite->fileHeight_ = height;

  const std::filesystem::path bordersFile = file.parent_path() / "borders.json";
  // One file for the folder, read (and any fault in it reported) once for all its sprites.
  const nlohmann::json& all =
      db.ReadSharedObject(bordersFile, "expected an object of sprite name to [left, top, right, bottom]");
  // (find on the null a missing or broken file gives finds nothing)
  if (auto found = all.find(sprite->name); found != all.end()) {
    const std::string where = db.Relative(bordersFile);
    const nlohmann::json& b = *found;
    glm::vec4 v(0.f);
    bool ok = b.is_array() && b.size() == 4;
    for (size_t i = 0; ok && i < 4; ++i) {
      ok = b[i].is_number() && b[i].get<double>() >= 0;
      if (ok) v[static_cast<int>(i)] = b[i].get<float>();
    }
    if (!ok) {
      db.Report({where, sprite->name, "expected [left, top, right, bottom], four numbers of 0 or more, got " + b.dump()});
    } else if (v.x + v.z > static_cast<float>(sprite->Width()) || v.y + v.w > static_cast<float>(sprite->Height())) {
      db.Report({where, sprite->name,
                 "border " + b.dump() + " is larger than the " + std::to_string(sprite->Width()) + "x" +
                     std::to_string(sprite->Height()) + " image"});
    } else {
      sprite->border = v;
    }
  }
  return sprite;
}

}  // namespace engine
