#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Context.h"

namespace engine {

namespace fs = std::filesystem;

std::string AssetError::ToString() const {
  std::string out = file;
  if (!where.empty()) out += ": " + where;
  return out + ": " + message;
}

// Reads one template or scene file into objects of a holding scene. Local ids
// ("#id") are resolved once the whole file is read, so references may point
// forward; "@path" references load other assets at once.
class TemplateReader final : public ReadContext {
 public:
  TemplateReader(AssetDatabase& db, std::string file) : db_(db), file_(std::move(file)) {}

  bool ResourceExists(const std::string& path) const override { return db_.Exists(path); }

  void Error(std::string_view message) override {
    ++errors_;
    std::string field = FieldPath();
    std::string where = objectPath_;
    if (!field.empty()) where += (where.empty() ? "" : ": ") + field;
    db_.Report({file_, where, std::string(message)});
  }

  void ResolveRef(const std::string& text, const TypeInfo& expected, std::function<void(Object*)> assign) override {
    if (text.empty()) return;
    if (text[0] == '@') {
      Object* o = db_.Load(text.substr(1), expected);
      if (!o) Error("reference \"" + text + "\": no " + expected.name + " asset there");
      else assign(o);
      return;
    }
    if (text[0] == '#') {
      fixups_.push_back({text, &expected, std::move(assign), objectPath_, FieldPath()});
      return;
    }
    Error("reference \"" + text + "\" must start with # (an object of this file) or @ (an asset)");
  }

  // Deeper than any real hierarchy, shallow enough for the reader's stack.
  static constexpr int kMaxDepth = 256;

  /// Reads one top-level entry; a value of the wrong JSON type anywhere in it is
  /// reported with the object and field, never thrown out of the load.
  GameObject* ReadEntry(const json& node, Transform* parent, Scene& scene) {
    try {
      return ReadNode(node, parent, scene, "");
    } catch (const json::exception& e) {
      Error(std::string("unexpected value: ") + e.what());
      depth_ = 0;
      return nullptr;
    }
  }

  GameObject* ReadNode(const json& node, Transform* parent, Scene& scene, const std::string& parentPath) {
    if (!node.is_object()) {
      objectPath_ = parentPath;
      Error("an object entry must be a JSON object");
      return nullptr;
    }
    if (depth_ >= kMaxDepth) {
      objectPath_ = parentPath;
      Error("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
      return nullptr;
    }
    struct DepthGuard {
      int& d;
      explicit DepthGuard(int& depth) : d(depth) { ++d; }
      ~DepthGuard() { --d; }
    } guard(depth_);
    std::string name;
    if (node.contains("name")) {
      if (node["name"].is_string()) name = node["name"].get<std::string>();
      else {
        objectPath_ = parentPath;
        Error("\"name\" must be a string, got " + node["name"].dump());
      }
    }
    GameObject* go = nullptr;
    if (node.contains("instance")) {
      go = ReadInstance(node, parent, scene, parentPath);
      if (!go) return nullptr;
      if (!name.empty()) go->SetName(name);
    } else {
      Runtime& rt = Runtime::Current();
      go = rt.CreateGameObject(name.empty() ? "GameObject" : name, &scene);
      if (parent) go->transform().SetParent(parent, false);
    }
    objectPath_ = parentPath.empty() ? go->name() : parentPath + "/" + go->name();
    const std::string myPath = objectPath_;
    if (node.contains("id")) Register(node["id"], go);
    ReadObjectProps(*go, node);
    if (node.contains("components")) ReadComponents(*go, node["components"]);
    if (node.contains("overrides")) ReadOverrides(*go, node["overrides"]);
    if (node.contains("children")) {
      const json& children = node["children"];
      if (!children.is_array()) {
        objectPath_ = myPath;
        Error("children must be a list");
      } else {
        for (const json& child : children) ReadNode(child, &go->transform(), scene, myPath);
      }
    }
    objectPath_ = myPath;
    static const char* known[] = {"id", "name", "tag", "layer", "active", "position", "rotation", "scale",
                                  "components", "children", "instance", "overrides"};
    for (auto& [key, v] : node.items())
      if (std::none_of(std::begin(known), std::end(known), [&kk = key](const char* k) { return kk == k; }))
        Error("unknown key \"" + key + "\" in an object entry");
    return go;
  }

  // Resolves the deferred "#id" references; call once the file is read.
  void Finish() {
    for (auto& f : fixups_) {
      objectPath_ = f.objectPath;
      std::string text = f.text.substr(1);
      std::string id = text.substr(0, text.find('/'));
      std::string path = text.size() > id.size() ? text.substr(id.size() + 1) : std::string();
      auto it = ids_.find(id);
      Object* target = it == ids_.end() ? nullptr : it->second;
      if (target && !path.empty()) {
        auto* go = dynamic_cast<GameObject*>(target);
        Transform* t = go ? go->transform().Find(path) : nullptr;
        target = t ? &t->gameObject() : nullptr;
      }
      Object* chosen = target ? Pick(target, *f.expected) : nullptr;
      if (!chosen) {
        ++errors_;
        std::string where = f.objectPath + (f.field.empty() ? "" : ": " + f.field);
        db_.Report({file_, where,
                    target ? "reference \"" + f.text + "\" names an object without a " + f.expected->name
                           : "dangling reference \"" + f.text + "\": no such id in this file"});
        continue;
      }
      f.assign(chosen);
    }
    fixups_.clear();
  }

  int Errors() const { return errors_; }

 private:
  struct Fixup {
    std::string text;
    const TypeInfo* expected;
    std::function<void(Object*)> assign;
    std::string objectPath;
    std::string field;
  };

  static Object* Pick(Object* target, const TypeInfo& expected) {
    if (target->GetType().IsA(expected)) return target;
    GameObject* go = dynamic_cast<GameObject*>(target);
    if (!go)
      if (auto* c = dynamic_cast<Component*>(target)) go = &c->gameObject();
    if (!go) return nullptr;
    if (&expected == &TypeOf<GameObject>()) return go;
    return go->GetComponent(expected);
  }

  void Register(const json& id, Object* o) {
    if (!id.is_string() || id.get<std::string>().empty()) {
      Error("id must be a non-empty string");
      return;
    }
    auto [it, inserted] = ids_.emplace(id.get<std::string>(), o);
    if (!inserted) Error("duplicate id \"" + id.get<std::string>() + "\"");
  }

  void ReadObjectProps(GameObject& go, const json& node) {
    auto field = [&](const char* key, auto&& apply) {
      if (!node.contains(key)) return;
      PushField(key);
      apply(node[key]);
      PopField();
    };
    field("tag", [&](const json& v) {
      std::string tag;
      FieldCodec<std::string>::Read(tag, v, *this);
      go.SetTag(tag);
    });
    field("layer", [&](const json& v) {
      int layer = 0;
      FieldCodec<int>::Read(layer, v, *this);
      if (layer < 0 || layer > 31) Error("layer must be 0..31");
      go.SetLayer(layer);
    });
    field("active", [&](const json& v) {
      bool a = true;
      FieldCodec<bool>::Read(a, v, *this);
      go.SetActive(a);
    });
    Transform& t = go.transform();
    field("position", [&](const json& v) {
      glm::vec3 p(0);
      if (ReadFloats(v, &p.x, 3, *this)) t.SetLocalPosition(p);
    });
    field("rotation", [&](const json& v) {
      if (v.is_array() && v.size() == 3) {
        glm::vec3 e(0);
        if (ReadFloats(v, &e.x, 3, *this)) t.SetLocalRotation(EulerDegrees(e));
      } else {
        glm::quat q(1, 0, 0, 0);
        FieldCodec<glm::quat>::Read(q, v, *this);
        t.SetLocalRotation(q);
      }
    });
    field("scale", [&](const json& v) {
      if (v.is_number()) {
        t.SetLocalScale(glm::vec3(v.get<float>()));
        return;
      }
      glm::vec3 s(1);
      if (ReadFloats(v, &s.x, 3, *this)) t.SetLocalScale(s);
    });
  }

  void ReadComponents(GameObject& go, const json& list) {
    if (!list.is_array()) {
      Error("components must be a list");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const json& entry = list[i];
      PushField("components[" + std::to_string(i) + "]");
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        Error("a component entry needs a \"type\" name");
        PopField();
        continue;
      }
      std::string typeName = entry["type"].get<std::string>();
      const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
      PopField();
      if (!type || !type->isComponent || !type->factory) {
        PushField(typeName);
        Error(type ? "type " + typeName + " is not a component that can be added" : "unknown component type " + typeName);
        PopField();
        continue;
      }
      Component* c = type == &TypeOf<Transform>() ? &go.transform() : go.AddComponent(*type);
      if (!c) continue;
      if (entry.contains("id")) Register(entry["id"], c);
      ApplyFields(*c, entry, "fields");
      for (auto& [key, v] : entry.items())
        if (key != "type" && key != "id" && key != "fields") {
          PushField(typeName);
          Error("unknown key \"" + key + "\" in a component entry (fields go under \"fields\")");
          PopField();
        }
    }
  }

  void ApplyFields(Object& target, const json& entry, const char* key) {
    if (!entry.contains(key)) return;
    const json& fields = entry[key];
    const TypeInfo& type = target.GetType();
    PushField(type.name);
    if (!fields.is_object()) {
      Error("fields must be an object");
      PopField();
      return;
    }
    for (auto& [name, value] : fields.items()) {
      PushField(name);
      if (const FieldInfo* f = type.FindField(name)) f->read(&target, value, *this);
      else Error("unknown field of " + type.name);
      PopField();
    }
    PopField();
  }

  GameObject* ReadInstance(const json& node, Transform* parent, Scene& scene, const std::string& parentPath) {
    objectPath_ = parentPath;
    if (!node["instance"].is_string()) {
      Error("instance must name a template");
      return nullptr;
    }
    std::string path = node["instance"].get<std::string>();
    GameObject* src = db_.LoadTemplate(path);
    objectPath_ = parentPath;
    if (!src) {
      Error("instance of \"" + path + "\": no such template (or it is broken)");
      return nullptr;
    }
    return Runtime::Current().Instantiate(*src, parent, false, &scene);
  }

  void ReadOverrides(GameObject& root, const json& list) {
    if (!list.is_array()) {
      Error("overrides must be a list");
      return;
    }
    const std::string rootPath = objectPath_;
    for (size_t i = 0; i < list.size(); ++i) {
      const json& o = list[i];
      objectPath_ = rootPath;
      PushField("overrides[" + std::to_string(i) + "]");
      if (o.is_object() && o.contains("path") && !o["path"].is_string()) {
        Error("\"path\" must be a string");
        PopField();
        continue;
      }
      std::string path = o.is_object() ? o.value("path", std::string()) : std::string();
      Transform* t = path.empty() ? &root.transform() : root.transform().Find(path);
      if (!o.is_object() || !t) {
        Error(o.is_object() ? "no child \"" + path + "\" in the instance" : "an override must be an object");
        PopField();
        continue;
      }
      PopField();
      objectPath_ = path.empty() ? rootPath : rootPath + "/" + path;
      GameObject& go = t->gameObject();
      ReadObjectProps(go, o);
      if (o.contains("name") && o["name"].is_string()) go.SetName(o["name"].get<std::string>());
      if (o.contains("component")) {
        std::string typeName = o["component"].is_string() ? o["component"].get<std::string>() : "";
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        Component* c = type ? go.GetComponent(*type) : nullptr;
        if (!c) {
          Error("override names component \"" + typeName + "\", which the object does not have");
          continue;
        }
        ApplyFields(*c, o, "fields");
      }
      if (o.contains("components")) ReadComponents(go, o["components"]);
    }
    objectPath_ = rootPath;
  }

  AssetDatabase& db_;
  std::string file_;
  std::string objectPath_;
  int depth_ = 0;
  std::unordered_map<std::string, Object*> ids_;
  std::vector<Fixup> fixups_;
};

AssetDatabase::AssetDatabase(Runtime& runtime, fs::path root) : runtime_(runtime), root_(std::move(root)) {
  BuildIndex();
}

AssetDatabase::~AssetDatabase() = default;

void AssetDatabase::BuildIndex() {
  std::error_code ec;
  if (root_.empty() || !fs::is_directory(root_, ec)) {
    if (!root_.empty()) Log::Error("asset folder " + root_.string() + " does not exist");
    return;
  }
  for (auto it = fs::recursive_directory_iterator(root_, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (!it->is_regular_file()) continue;
    fs::path file = it->path();
    std::string rel = Relative(file);
    std::string noExt = rel.substr(0, rel.size() - file.extension().string().size());
    byPath_[rel] = file;
    byPath_[noExt] = file;
    byName_[file.stem().string()].push_back(file);
  }
}

std::string AssetDatabase::Relative(const fs::path& file) const {
  std::error_code ec;
  fs::path rel = fs::relative(file, root_, ec);
  return (ec ? file : rel).generic_string();
}

fs::path AssetDatabase::Resolve(const std::string& resourcePath) const {
  if (auto it = byPath_.find(resourcePath); it != byPath_.end()) return it->second;
  // A bare name finds the file anywhere, as resource loads by name do; two files
  // of one name are ambiguous and resolve to neither.
  if (resourcePath.find('/') == std::string::npos)
    if (auto it = byName_.find(resourcePath); it != byName_.end() && it->second.size() == 1) return it->second.front();
  return {};
}

std::vector<std::string> AssetDatabase::ResourcePaths(const std::string& folder) const {
  std::vector<std::string> out;
  for (auto& [key, file] : byPath_)
    if (fs::path(key).has_extension() && (folder.empty() || key.rfind(folder + "/", 0) == 0)) out.push_back(key);
  std::sort(out.begin(), out.end());
  return out;
}

json AssetDatabase::ReadJson(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Report({Relative(file), "", "cannot open the file"});
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    return json::parse(ss.str(), nullptr, true, /*ignore_comments=*/true);
  } catch (const json::exception& e) {
    // The parser's message carries the line and column (also for numbers beyond double range).
    Report({Relative(file), "", std::string("not valid JSON: ") + e.what()});
    return nullptr;
  }
}

void AssetDatabase::Report(AssetError error) {
  Log::Error("asset " + error.ToString());
  errors_.push_back(std::move(error));
}

AssetDatabase::Kind AssetDatabase::KindOf(const json& data) {
  if (data.is_object()) {
    if (data.contains("root")) return Kind::Template;
    if (data.contains("objects")) return Kind::Scene;
    if (data.contains("type") && data["type"].is_string()) return Kind::Asset;
  }
  return Kind::Text;
}

void AssetDatabase::RegisterLoader(const std::string& typeName, Loader loader) { loaders_[typeName] = std::move(loader); }

GameObject* AssetDatabase::LoadTemplate(const std::string& resourcePath) {
  fs::path file = Resolve(resourcePath);
  if (file.empty()) {
    Report({resourcePath, "", "missing file: no template at this resource path"});
    return nullptr;
  }
  return ReadTemplateFile(file);
}

GameObject* AssetDatabase::ReadTemplateFile(const fs::path& file) {
  std::string rel = Relative(file);
  if (auto it = templates_.find(rel); it != templates_.end()) return it->second;
  if (std::find(loading_.begin(), loading_.end(), rel) != loading_.end()) {
    std::string chain;
    for (auto& l : loading_) chain += l + " -> ";
    Report({rel, "", "template nesting cycle: " + chain + rel});
    return nullptr;
  }
  json data = ReadJson(file);
  if (data.is_null()) return nullptr;
  if (KindOf(data) != Kind::Template) {
    Report({rel, "", "not a template (a template file has a \"root\" object)"});
    return nullptr;
  }
  loading_.push_back(rel);
  TemplateReader reader(*this, rel);
  GameObject* root = reader.ReadEntry(data["root"], nullptr, runtime_.TemplateScene());
  reader.Finish();
  loading_.pop_back();
  if (!root) return nullptr;
  templates_[rel] = root;
  return root;
}

bool AssetDatabase::ReadScene(const std::string& resourcePath, Scene& scene) {
  fs::path file = Resolve(resourcePath);
  if (file.empty()) file = Resolve("scenes/" + resourcePath);
  if (file.empty()) {
    Report({resourcePath, "", "missing file: no scene of this name"});
    return false;
  }
  std::string rel = Relative(file);
  json data = ReadJson(file);
  if (data.is_null()) return false;
  if (KindOf(data) != Kind::Scene || !data["objects"].is_array()) {
    Report({rel, "", "not a scene (a scene file has an \"objects\" list)"});
    return false;
  }
  scene.path = rel;
  if (data.contains("settings")) scene.settings = data["settings"];
  TemplateReader reader(*this, rel);
  for (const json& node : data["objects"]) reader.ReadEntry(node, nullptr, scene);
  reader.Finish();
  return true;
}

Object* AssetDatabase::Load(const std::string& resourcePath, const TypeInfo& expected) {
  if (&expected == &TypeOf<GameObject>()) return LoadTemplate(resourcePath);
  if (expected.isComponent) {
    // A component reference to an asset means the template root's component.
    GameObject* root = LoadTemplate(resourcePath);
    return root ? root->GetComponent(expected) : nullptr;
  }
  if (&expected == &TypeOf<TextAsset>()) return const_cast<TextAsset*>(LoadText(resourcePath));
  fs::path file = Resolve(resourcePath);
  if (file.empty()) {
    Report({resourcePath, "", "missing file: no " + expected.name + " asset at this resource path"});
    return nullptr;
  }
  return LoadAssetFile(file, expected);
}

Object* AssetDatabase::LoadAssetFile(const fs::path& file, const TypeInfo& expected) {
  std::string rel = Relative(file);
  if (auto it = assets_.find(rel); it != assets_.end()) {
    if (!it->second->GetType().IsA(expected)) {
      Report({rel, "", "is a " + it->second->GetType().name + ", not a " + expected.name});
      return nullptr;
    }
    return it->second;
  }
  // Non-JSON assets (sounds, images, fonts) go to the loader of their extension.
  std::string ext = file.extension().string();
  if (ext != ".json") {
    auto it = loaders_.find(ext);
    if (it == loaders_.end()) {
      Report({rel, "", "no loader for " + ext + " files"});
      return nullptr;
    }
    std::string error;
    std::unique_ptr<Object> obj = it->second(json(), file, *this, error);
    if (!obj) {
      Report({rel, "", error});
      return nullptr;
    }
    Object* raw = obj.get();
    owned_.push_back(std::move(obj));
    assets_[rel] = raw;
    return raw->GetType().IsA(expected) ? raw : nullptr;
  }
  json data = ReadJson(file);
  if (data.is_null()) return nullptr;
  if (KindOf(data) != Kind::Asset) {
    Report({rel, "", "not an asset (an asset file has a \"type\")"});
    return nullptr;
  }
  std::string typeName = data["type"].get<std::string>();
  std::unique_ptr<Object> obj;
  if (auto it = loaders_.find(typeName); it != loaders_.end()) {
    std::string error;
    obj = it->second(data, file, *this, error);
    if (!obj) {
      Report({rel, typeName, error});
      return nullptr;
    }
  } else {
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type || !type->isAsset || !type->factory) {
      Report({rel, "type", type ? typeName + " is not an asset type" : "unknown asset type " + typeName});
      return nullptr;
    }
    obj.reset(type->factory());
    obj->SetTypeInfo(type);
    auto* so = static_cast<ScriptableObject*>(obj.get());
    so->name = file.stem().string();
    so->assetPath = rel;
    // Registered before its fields are read, so an asset may refer to itself.
    assets_[rel] = obj.get();
    TemplateReader reader(*this, rel);
    if (data.contains("fields")) {
      const json& fields = data["fields"];
      reader.PushField(typeName);
      if (!fields.is_object()) {
        reader.Error("fields must be an object");
      } else {
        for (auto& [name, value] : fields.items()) {
          reader.PushField(name);
          try {
            if (const FieldInfo* f = type->FindField(name)) f->read(obj.get(), value, reader);
            else reader.Error("unknown field of " + typeName);
          } catch (const json::exception& e) {
            reader.Error(std::string("unexpected value: ") + e.what());
          }
          reader.PopField();
        }
      }
      reader.PopField();
    }
    reader.Finish();
  }
  Object* raw = obj.get();
  owned_.push_back(std::move(obj));
  assets_[rel] = raw;
  if (!raw->GetType().IsA(expected)) {
    Report({rel, "", "is a " + raw->GetType().name + ", not a " + expected.name});
    return nullptr;
  }
  return raw;
}

const TextAsset* AssetDatabase::LoadText(const std::string& resourcePath) {
  fs::path file = Resolve(resourcePath);
  if (file.empty()) return nullptr;
  std::string rel = Relative(file);
  if (auto it = texts_.find(rel); it != texts_.end()) return it->second.get();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Report({rel, "", "cannot open the file"});
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto text = std::make_unique<TextAsset>();
  text->SetTypeInfo(&TypeOf<TextAsset>());
  text->name = file.stem().string();
  text->assetPath = rel;
  text->text = ss.str();
  const TextAsset* raw = text.get();
  texts_[rel] = std::move(text);
  return raw;
}

std::vector<AssetError> AssetDatabase::ValidateAll() {
  errors_.clear();
  if (ResourcePaths().empty()) Report({root_.string(), "", "the assets folder holds no assets"});
  for (auto& [path, why] : required_)
    if (!Exists(path)) Report({path, "", "missing file: " + why + " is not there"});
  for (auto& [key, files] : byName_)
    if (files.size() > 1) {
      std::string list;
      for (auto& f : files) list += (list.empty() ? "" : ", ") + Relative(f);
      Report({key, "", "the name is used by several files (" + list + "); load them by full path"});
    }
  for (const std::string& rel : ResourcePaths()) {
    fs::path file = root_ / rel;
    std::string ext = file.extension().string();
    if (ext != ".json") {
      if (loaders_.count(ext)) LoadAssetFile(file, TypeOf<Object>());
      continue;
    }
    json data = ReadJson(file);
    if (data.is_null()) continue;
    switch (KindOf(data)) {
      case Kind::Template: {
        if (GameObject* root = ReadTemplateFile(file)) {
          Scene& holding = runtime_.CreateScene("validate", false);
          runtime_.Instantiate(*root, nullptr, false, &holding);
          runtime_.UnloadScene(holding);
        }
        break;
      }
      case Kind::Scene: {
        Scene& holding = runtime_.CreateScene("validate", false);
        ReadScene(rel, holding);
        runtime_.UnloadScene(holding);
        break;
      }
      case Kind::Asset: LoadAssetFile(file, TypeOf<Object>()); break;
      case Kind::Text: break;
    }
  }
  return errors_;
}

}  // namespace engine
