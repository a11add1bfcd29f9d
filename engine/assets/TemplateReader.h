#pragma once
// Reads one template or scene file into objects of a holding scene. Local ids
// ("#id") are resolved once the whole file is read, so references may point
// forward; "@path" references load other assets at once.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/Context.h"

namespace engine {

class AssetDatabase;
class GameObject;
class Object;
class Scene;
class Transform;
class TypeInfo;
using json = nlohmann::json;

class TemplateReader final : public ReadContext {
 public:
  TemplateReader(AssetDatabase& db, std::string file) : db_(db), file_(std::move(file)) {}

  bool ResourceExists(const std::string& path) const override;
  void Error(std::string_view message) override;
  void ResolveRef(const std::string& text, const TypeInfo& expected, std::function<void(Object*)> assign) override;
  DataLocation Location() const override;

  // Deeper than any real hierarchy, shallow enough for the reader's stack.
  static constexpr int kMaxDepth = 256;

  /// Reads one top-level entry; a value of the wrong JSON type anywhere in it is
  /// reported with the object and field, never thrown out of the load.
  GameObject* ReadEntry(const json& node, Transform* parent, Scene& scene);
  GameObject* ReadNode(const json& node, Transform* parent, Scene& scene, const std::string& parentPath);

  // Resolves the deferred "#id" references; call once the file is read.
  void Finish();

  int Errors() const { return errors_; }

 private:
  struct Fixup {
    std::string text;
    const TypeInfo* expected;
    std::function<void(Object*)> assign;
    std::string objectPath;
    std::string field;
  };

  static Object* Pick(Object* target, const TypeInfo& expected);
  void Register(const json& id, Object* o);
  void ReadObjectProps(GameObject& go, const json& node);
  void ReadComponents(GameObject& go, const json& list);
  void ApplyFields(Object& target, const json& entry, const char* key);
  GameObject* ReadInstance(const json& node, Transform* parent, Scene& scene, const std::string& parentPath);
  void ReadOverrides(GameObject& root, const json& list);

  AssetDatabase& db_;
  std::string file_;
  std::string objectPath_;
  int depth_ = 0;
  std::unordered_map<std::string, Object*> ids_;
  std::vector<Fixup> fixups_;
};

}  // namespace engine
