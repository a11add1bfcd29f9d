#pragma once
// The asset database: JSON files (comments allowed) under the assets folder,
// found by resource path ("templates/house", or a unique file name such as
// "Level_01" or "VantorSettings"). It loads templates into the runtime's
// template scene, configuration assets as typed records, text resources as they
// stand, and other kinds through registered loaders. Every broken file gives a
// message naming file, object path and field; loading never throws.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"

namespace engine {

class AssetSlot;
class Runtime;
class Scene;
class GameObject;
class TypeInfo;

struct AssetError {
  std::string file;    // path relative to the assets folder
  std::string where;   // object path and field, "Level_01/House: BoxCollider.size"
  std::string message;
  std::string ToString() const;
};

class AssetDatabase {
 public:
  /// Loads a non-template asset from its parsed file; returns nullptr and fills `error` on failure.
  using Loader = std::function<std::unique_ptr<Object>(const nlohmann::json& data, const std::filesystem::path& file,
                                                       AssetDatabase& db, std::string& error)>;

  AssetDatabase(Runtime& runtime, std::filesystem::path root);
  ~AssetDatabase();

  const std::filesystem::path& Root() const { return root_; }
  /// The file a resource path names, or empty.
  std::filesystem::path Resolve(const std::string& resourcePath) const;
  bool Exists(const std::string& resourcePath) const { return !Resolve(resourcePath).empty(); }
  std::vector<std::string> ResourcePaths(const std::string& folder = "") const;

  /// A template's root object (in the template scene); nullptr when missing or broken.
  GameObject* LoadTemplate(const std::string& resourcePath);
  /// Any asset kind by expected type (templates answer for GameObject).
  Object* Load(const std::string& resourcePath, const TypeInfo& expected);
  template <class T>
  T* Load(const std::string& resourcePath);
  /// A text resource as it stands; nullptr when missing.
  const TextAsset* LoadText(const std::string& resourcePath);

  /// Reads a scene file into `scene` (a holding scene); false on a missing file.
  bool ReadScene(const std::string& resourcePath, Scene& scene);

  /// Registers how a "type" that is not a reflected record is loaded (clips, controllers).
  void RegisterLoader(const std::string& typeName, Loader loader);

  /// Parses a JSON file with comments; reports and returns null on failure.
  nlohmann::json ReadJson(const std::filesystem::path& file);
  /// A small file of one JSON object that many assets read (a folder's sprite borders):
  /// parsed at the first read and kept, so a broken one is reported once, and so is one
  /// that holds something other than an object (`expected` says what it should hold).
  /// Null when missing (not reported), broken or not an object.
  const nlohmann::json& ReadSharedObject(const std::filesystem::path& file, std::string_view expected);

  void Report(AssetError error);
  const std::vector<AssetError>& Errors() const { return errors_; }
  void ClearErrors() { errors_.clear(); }
  /// Loads every file, instantiates every template, and returns what broke.
  std::vector<AssetError> ValidateAll();
  /// A file the program needs whatever the data says (the start scene, the UI's
  /// font); validation reports it when missing, with `why`.
  /// (Out of line: GCC 12 warns falsely on the strings built inline at each caller.)
  void Require(std::string_view resourcePath, std::string_view why);

  std::string Relative(const std::filesystem::path& file) const;

  /// An asset reference read from data and loaded on first use (AssetRef): validation
  /// loads it too, so a broken target is reported at its field without waiting for play.
  void KeepForValidation(const std::shared_ptr<AssetSlot>& slot);

 private:
  friend class TemplateReader;
  enum class Kind { Template, Scene, Asset, Text };
  static Kind KindOf(const nlohmann::json& data);
  void BuildIndex();
  void IndexFolder(const std::string& dir, const std::string& relDir);
  Object* LoadAssetFile(const std::filesystem::path& file, const TypeInfo& expected);
  GameObject* ReadTemplateFile(const std::filesystem::path& file);

  Runtime& runtime_;
  std::filesystem::path root_;
  // Files by their path under the root, as text: a filesystem::path keeps every
  // component apart as well, several times the memory for hundreds of files.
  std::unordered_map<std::string, std::string> byPath_;  // "templates/house" → "templates/house.json"
  std::unordered_map<std::string, std::vector<std::string>> byName_;  // "house" → files under the root
  std::unordered_map<std::string, GameObject*> templates_;  // by file
  std::unordered_map<std::string, Object*> assets_;         // by file
  std::unordered_map<std::string, std::unique_ptr<TextAsset>> texts_;
  std::unordered_map<std::string, nlohmann::json> shared_;  // ReadSharedObject's, by path
  std::vector<std::unique_ptr<Object>> owned_;
  std::map<std::string, Loader> loaders_;
  std::vector<std::string> loading_;  // files being read, for nesting cycles
  std::vector<AssetError> errors_;
  std::vector<std::pair<std::string, std::string>> required_;
  std::vector<std::weak_ptr<AssetSlot>> lazy_;  // AssetRef slots read so far
  size_t lazyPruneAt_ = 64;
};

}  // namespace engine

#include "engine/reflect/TypeBuilder.h"

namespace engine {
template <class T>
T* AssetDatabase::Load(const std::string& resourcePath) {
  return static_cast<T*>(Load(resourcePath, TypeOf<T>()));
}
}  // namespace engine
