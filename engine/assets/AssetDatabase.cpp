/*
 * Indexes the files under the asset root once, at construction, and turns resource paths into
 * loaded objects. A path resolves through the index to a file, and the keys of its JSON decide
 * whether it is read as a template, a scene or a typed asset. Templates, assets and texts are
 * cached by their path relative to the root, so loading one again gives the same object, while
 * scenes are read anew each time. Load failures mostly go through Report, which logs and collects
 * them; ValidateAll runs the same loading over the whole index and returns what was collected.
 */
#include "engine/assets/AssetDatabase.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetRef.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/TemplateReader.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Context.h"

namespace engine {

namespace fs = std::filesystem;

// Joins the parts with colons and leaves out an empty `where`: "a.json: type: message" or just
// "a.json: message".
std::string AssetError::ToString() const {
  std::string out = file;
  if (!where.empty()) out += ": " + where;
  return out + ": " + message;
}

AssetDatabase::AssetDatabase(Runtime& runtime, fs::path root) : runtime_(runtime), root_(std::move(root)) {
  BuildIndex();
}

AssetDatabase::~AssetDatabase() = default;

void AssetDatabase::BuildIndex() {
  std::error_code ec;
  // An empty root means a database without files and is no error. A named folder that does not
  // exist is logged, and the index stays empty.
  if (root_.empty() || !fs::is_directory(root_, ec)) {
    if (!root_.empty()) Log::Error("asset folder " + root_.string() + " does not exist");
    return;
  }
  IndexFolder(root_.native(), "");
}

// Read with readdir rather than a recursive_directory_iterator, which made and split a
// path for every entry (most of the index's cost). Depth first in the directory's own
// order, as the iterator went: symbolic links to files count, to folders do not, and a
// folder that cannot be read is left out.
void AssetDatabase::IndexFolder(const std::string& dir, const std::string& relDir) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (const dirent* entry = readdir(d)) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    const std::string full = dir + "/" + entry->d_name;
    bool folder = entry->d_type == DT_DIR, file = entry->d_type == DT_REG;
    // Some file systems give no entry type, and a link's own type says nothing of its target, so
    // stat decides. A dangling link fails the stat and is skipped.
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat st {};
      if (stat(full.c_str(), &st) != 0) continue;
      file = S_ISREG(st.st_mode);
      folder = entry->d_type == DT_UNKNOWN && S_ISDIR(st.st_mode);
    }
    const std::string rel = relDir + entry->d_name;
    if (folder) {
      IndexFolder(full, rel + "/");
    } else if (file) {
      // As filesystem::path has them: a leading dot starts the stem, not an extension.
      const size_t dot = name.rfind('.');
      // For "a.b.json" the extension is the last 5 characters and the stem "a.b"; ".hidden" has
      // its dot at 0 and so no extension.
      const size_t extSize = dot != std::string_view::npos && dot > 0 ? name.size() - dot : 0;
      // One file gets up to three keys: "anim/show.json" is found as "show" by name and as
      // "anim/show" or "anim/show.json" by path. The name list keeps every file, so that Resolve
      // can tell when a name is ambiguous.
      byName_[std::string(name.substr(0, name.size() - extSize))].push_back(rel);
      byPath_[rel.substr(0, rel.size() - extSize)] = rel;
      byPath_[rel] = rel;
    }
  }
  closedir(d);
}

namespace {
// Whether `rest` is names joined by '/', none of them empty, "." or "..": then the text
// after the root is the relative path as it stands.
bool PlainNames(std::string_view rest) {
  if (rest.empty()) return false;
  size_t start = 0;
  // The `<=` gives a trailing slash one more round: "a/" ends with an empty name and is refused.
  while (start <= rest.size()) {
    size_t end = rest.find('/', start);
    if (end == std::string_view::npos) end = rest.size();
    std::string_view name = rest.substr(start, end - start);
    if (name.empty() || name == "." || name == "..") return false;
    start = end + 1;
  }
  return true;
}
}  // namespace

// Gives the key used by the caches and in error messages, such as "anim/x.json" for
// "assets/anim/x.json" under the root "assets". It tries a plain text cut first, then a lexical
// comparison, then the file system.
std::string AssetDatabase::Relative(const fs::path& file) const {
  // The index's paths are the root's own joined with names, so the root is a plain
  // prefix; comparing canonical paths instead cost a readlink per path component of
  // every file, twice (a third of a headless start). Cut as text first: every load
  // asks, and splitting both paths into components was most of the index's cost.
  if constexpr (fs::path::preferred_separator == '/') {
    const std::string& f = file.native();
    const std::string& r = root_.native();
    size_t n = r.size();
    while (n > 1 && r[n - 1] == '/') --n;
    if (n > 0 && f.size() > n + 1 && f[n] == '/' && f.compare(0, n, r, 0, n) == 0 &&
        PlainNames(std::string_view(f).substr(n + 1)))
      return f.substr(n + 1);
  }
  // An empty result means the two paths cannot be compared as text, for instance one absolute and
  // one relative; a leading ".." means the file lies outside the root as written. Both go on to
  // the file system, and if that fails too the path is returned whole.
  fs::path lexical = file.lexically_relative(root_);
  if (!lexical.empty() && *lexical.begin() != "..") return lexical.generic_string();
  std::error_code ec;
  fs::path rel = fs::relative(file, root_, ec);
  return (ec ? file : rel).generic_string();
}

// Returns an empty path when nothing matches and reports nothing, so callers can try another path
// or word their own error.
fs::path AssetDatabase::Resolve(const std::string& resourcePath) const {
  if (auto it = byPath_.find(resourcePath); it != byPath_.end()) return root_ / it->second;
  // A bare name finds the file anywhere, as resource loads by name do; two files
  // of one name are ambiguous and resolve to neither.
  if (resourcePath.find('/') == std::string::npos)
    if (auto it = byName_.find(resourcePath); it != byName_.end() && it->second.size() == 1)
      return root_ / it->second.front();
  return {};
}

// The folder test includes the slash, so "anim" does not take in "animals/x.json". Sorting makes
// the order independent of how the index stores its keys.
std::vector<std::string> AssetDatabase::ResourcePaths(const std::string& folder) const {
  std::vector<std::string> out;
  for (auto& [key, file] : byPath_)
    if (fs::path(key).has_extension() && (folder.empty() || key.rfind(folder + "/", 0) == 0)) out.push_back(key);
  std::sort(out.begin(), out.end());
  return out;
}

// Returns null on failure after reporting it, which is why callers return on null without a
// message of their own.
json AssetDatabase::ReadJson(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Report({Relative(file), "", "cannot open the file"});
    return nullptr;
  }
  // One read into one buffer; the direct builder then takes it where nlohmann's lexer
  // copied every character into a token.
  std::string text;
  std::error_code ec;
  if (const auto size = fs::file_size(file, ec); !ec) {
    text.resize(static_cast<size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that shrank after its size was taken gives fewer characters; the text is cut to what
    // was really read.
    text.resize(static_cast<size_t>(in.gcount()));
  }
  // Takes the rest through the stream when the size was unknown or the file grew in the meantime.
  if (ec || in.peek() != std::char_traits<char>::eof()) {
    std::stringstream ss;
    ss << in.rdbuf();
    text += ss.str();
  }
  try {
    return ParseJsonText(text);
  } catch (const json::exception& e) {
    // The parser's message carries the line and column (also for numbers beyond double range).
    Report({Relative(file), "", std::string("not valid JSON: ") + e.what()});
    return nullptr;
  }
}

// Parses a file once and keeps the result under its path. A failure is kept as null too, so a
// broken file is reported once and not read again. A file that does not exist gives null without a
// report; `expected` is the message for JSON that is not an object.
const json& AssetDatabase::ReadSharedObject(const fs::path& file, std::string_view expected) {
  auto [it, fresh] = shared_.try_emplace(file.native());
  if (fresh) {
    std::error_code ec;
    if (fs::exists(file, ec)) it->second = ReadJson(file);
    if (!it->second.is_null() && !it->second.is_object()) {
      Report({Relative(file), "", std::string(expected)});
      it->second = nullptr;
    }
  }
  return it->second;
}

void AssetDatabase::Report(AssetError error) {
  // Logged first, because the next line moves the error's strings away.
  Log::Error("asset " + error.ToString());
  errors_.push_back(std::move(error));
}

// The order of the tests matters: an object with both "root" and "type" is a template. Whatever
// fits none of them, arrays included, counts as text.
AssetDatabase::Kind AssetDatabase::KindOf(const json& data) {
  if (data.is_object()) {
    if (data.contains("root")) return Kind::Template;
    if (data.contains("objects")) return Kind::Scene;
    if (data.contains("type") && data["type"].is_string()) return Kind::Asset;
  }
  return Kind::Text;
}

// The key is either a "type" name from JSON files or a file extension with its dot. Registering a
// key again replaces its loader.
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
  // A template enters templates_ only when it is complete, so meeting one that is still in
  // loading_ means it contains itself. If a.json nests b.json and that nests a.json, the message
  // shows "a.json -> b.json -> a.json".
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
  // Popped before the result is looked at, so a failed read does not stay on the stack and pass
  // for a cycle later. A failure is not cached either: the next request reads the file again.
  loading_.pop_back();
  if (!root) return nullptr;
  templates_[rel] = root;
  return root;
}

bool AssetDatabase::ReadScene(const std::string& resourcePath, Scene& scene) {
  fs::path file = Resolve(resourcePath);
  // Lets a scene be named without its folder: "menu/main" is tried as it stands, then as
  // "scenes/menu/main".
  if (file.empty()) file = Resolve("scenes/" + resourcePath);
  if (file.empty()) {
    Report({resourcePath, "", "missing file: no scene of this name"});
    return false;
  }
  std::string rel = Relative(file);
  json data = ReadJson(file);
  if (data.is_null()) return false;
  // KindOf only checks that "objects" is present, so its being a list is checked here.
  if (KindOf(data) != Kind::Scene || !data["objects"].is_array()) {
    Report({rel, "", "not a scene (a scene file has an \"objects\" list)"});
    return false;
  }
  // The scene is first touched here, after all checks, so a false return leaves it unchanged.
  scene.path = rel;
  if (data.contains("settings")) scene.settings = data["settings"];
  TemplateReader reader(*this, rel);
  // The entry's result is not examined: a null entry does not end the loop, and the scene still
  // counts as read.
  for (const json& node : data["objects"]) reader.ReadEntry(node, nullptr, scene);
  reader.Finish();
  return true;
}

// Picks the way to load from the type the caller wants. Types are compared by address, which needs
// TypeOf to give one TypeInfo per type.
Object* AssetDatabase::Load(const std::string& resourcePath, const TypeInfo& expected) {
  if (&expected == &TypeOf<GameObject>()) return LoadTemplate(resourcePath);
  if (expected.isComponent) {
    // A component reference to an asset means the template root's component.
    GameObject* root = LoadTemplate(resourcePath);
    return root ? root->GetComponent(expected) : nullptr;
  }
  // LoadText hands out a const object, while this method's result is a plain Object pointer. A
  // missing text comes back as null without a report, unlike the other kinds.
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
  // A cached asset is still checked against the requested type, since two callers may ask for the
  // same file as different types.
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
    // These loaders get an empty JSON value and read the file themselves.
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
  // A registered loader takes precedence over the type registry, whose factory and field list
  // serve the remaining asset types.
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
    // The unchecked cast relies on every type marked isAsset deriving from ScriptableObject.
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
          // A value of the wrong JSON kind makes the JSON library throw. Catching it per field
          // reports that field and still reads the others, and the PopField after the catch keeps
          // the reader's field path balanced.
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
  // owned_ keeps the object alive; assets_ holds only a plain pointer to it.
  owned_.push_back(std::move(obj));
  assets_[rel] = raw;
  // Checked after caching: the object itself is valid, and a later request for its real type can
  // still use it.
  if (!raw->GetType().IsA(expected)) {
    Report({rel, "", "is a " + raw->GetType().name + ", not a " + expected.name});
    return nullptr;
  }
  return raw;
}

const TextAsset* AssetDatabase::LoadText(const std::string& resourcePath) {
  fs::path file = Resolve(resourcePath);
  // Not reported, so a caller can ask for a text that may be absent. A file that is indexed but
  // cannot be opened is reported below.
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

// Only notes the requirement; ValidateAll does the check. `why` is put into the message "missing
// file: ... is not there", so it should name the thing needed.
void AssetDatabase::Require(std::string_view resourcePath, std::string_view why) {
  required_.emplace_back(std::string(resourcePath), std::string(why));
}

void AssetDatabase::KeepForValidation(const std::shared_ptr<AssetSlot>& slot) {
  // Scenes are read again on every load; forget the slots their objects took along.
  if (lazy_.size() >= lazyPruneAt_) {
    std::erase_if(lazy_, [](const std::weak_ptr<AssetSlot>& w) { return w.expired(); });
    lazyPruneAt_ = std::max<size_t>(64, lazy_.size() * 2);
  }
  lazy_.push_back(slot);
}

std::vector<AssetError> AssetDatabase::ValidateAll() {
  // Drops errors from earlier loads, so the result holds what is reported during this run.
  errors_.clear();
  if (ResourcePaths().empty()) Report({root_.string(), "", "the assets folder holds no assets"});
  for (auto& [path, why] : required_)
    if (!Exists(path)) Report({path, "", "missing file: " + why + " is not there"});
  // Resolve refuses a bare name that several files share, so such names are reported even though
  // each file loads by its full path.
  for (auto& [key, files] : byName_)
    if (files.size() > 1) {
      std::string list;
      for (auto& f : files) list += (list.empty() ? "" : ", ") + f;
      Report({key, "", "the name is used by several files (" + list + "); load them by full path"});
    }
  for (const std::string& rel : ResourcePaths()) {
    fs::path file = root_ / rel;
    std::string ext = file.extension().string();
    if (ext != ".json") {
      // Object as the expected type accepts whatever the loader makes. Files whose extension has
      // no loader are passed over.
      if (loaders_.count(ext)) LoadAssetFile(file, TypeOf<Object>());
      continue;
    }
    json data = ReadJson(file);
    if (data.is_null()) continue;
    switch (KindOf(data)) {
      case Kind::Template: {
        // The template is also instantiated, in a scene unloaded right after, so the run covers
        // making a copy as well as reading the file.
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
  // Every reference loaded on first use, loaded now (by index: a template read here may
  // hold more of them).
  for (size_t i = 0; i < lazy_.size(); ++i)
    if (std::shared_ptr<AssetSlot> slot = lazy_[i].lock()) slot->Check(*this);
  // Returns a copy; errors_ keeps its entries until the next validation.
  return errors_;
}

}  // namespace engine
