/*
 * Turns the JSON entries of a template or scene into live objects, depth first, and reports bad
 * input through the database instead of stopping. ReadEntry starts the recursion in ReadNode,
 * which makes or instantiates an object, then applies its properties, components, overrides and
 * children. objectPath_ and the field stack run alongside, so that Error can say where a problem
 * lies. References starting with "#" pile up in fixups_ while ids_ fills, so Finish has to run
 * after the last entry.
 */
#include "engine/assets/TemplateReader.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"

namespace engine {

bool TemplateReader::ResourceExists(const std::string& path) const { return db_.Exists(path); }

// Joins the object path and the field path: "Room/Door" and "layer" give "Room/Door: layer". When
// either is empty the other stands alone, without the separator.
DataLocation TemplateReader::Location() const {
  std::string field = FieldPath();
  std::string where = objectPath_;
  if (!field.empty()) where += (where.empty() ? "" : ": ") + field;
  return {file_, std::move(where)};
}

// Counts and reports but does not throw, so callers go on after it and must themselves skip
// whatever they could not read.
void TemplateReader::Error(std::string_view message) {
  ++errors_;
  DataLocation at = Location();
  db_.Report({std::move(at.file), std::move(at.where), std::string(message)});
}

// An empty text is no reference: assign is not called and the field keeps what it had.
void TemplateReader::ResolveRef(const std::string& text, const TypeInfo& expected, std::function<void(Object*)> assign) {
  if (text.empty()) return;
  if (text[0] == '@') {
    Object* o = db_.Load(text.substr(1), expected);
    if (!o) Error("reference \"" + text + "\": no " + expected.name + " asset there");
    else assign(o);
    return;
  }
  if (text[0] == '#') {
    // The object and field paths are saved with the reference because both will have moved on by
    // the time Finish reports a failure.
    fixups_.push_back({text, &expected, std::move(assign), objectPath_, FieldPath()});
    return;
  }
  Error("reference \"" + text + "\" must start with # (an object of this file) or @ (an asset)");
}

GameObject* TemplateReader::ReadEntry(const json& node, Transform* parent, Scene& scene) {
  try {
    // An empty parent path makes this a top-level object, whose path is just its own name.
    return ReadNode(node, parent, scene, "");
  } catch (const json::exception& e) {
    // objectPath_ is still what it was when the exception was thrown, so the report names the
    // object being read.
    Error(std::string("unexpected value: ") + e.what());
    depth_ = 0;
    return nullptr;
  }
}

GameObject* TemplateReader::ReadNode(const json& node, Transform* parent, Scene& scene, const std::string& parentPath) {
  // No object exists yet at this point, so errors up to the creation below are placed at the
  // parent's path.
  if (!node.is_object()) {
    objectPath_ = parentPath;
    Error("an object entry must be a JSON object");
    return nullptr;
  }
  // depth_ is the number of ancestors being read, 0 for a top-level entry. With a limit of 256,
  // levels 1 to 256 are read and the 257th is refused.
  if (depth_ >= kMaxDepth) {
    objectPath_ = parentPath;
    Error("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return nullptr;
  }
  // Gives the level back on each way out, early returns and exceptions included, so siblings start
  // from the same depth.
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
    // A copy keeps the name it came with unless the entry gives one.
    if (!name.empty()) go->SetName(name);
  } else {
    Runtime& rt = Runtime::Current();
    go = rt.CreateGameObject(name.empty() ? "GameObject" : name, &scene);
    if (parent) go->transform().SetParent(parent, false);
  }
  objectPath_ = parentPath.empty() ? go->name() : parentPath + "/" + go->name();
  // Kept as a copy because reading components, overrides and children rewrites objectPath_.
  const std::string myPath = objectPath_;
  if (node.contains("id")) Register(node["id"], go);
  ReadObjectProps(*go, node);
  if (node.contains("components")) ReadComponents(*go, node["components"]);
  // Overrides come before the entry's own children are added, so their paths can only reach
  // objects that came with the instance.
  if (node.contains("overrides")) ReadOverrides(*go, node["overrides"]);
  if (node.contains("children")) {
    const json& children = node["children"];
    if (!children.is_array()) {
      objectPath_ = myPath;
      Error("children must be a list");
    } else {
      // The result is ignored: a child that fails has already been reported, and its siblings are
      // still read.
      for (const json& child : children) ReadNode(child, &go->transform(), scene, myPath);
    }
  }
  objectPath_ = myPath;
  static const char* known[] = {"id", "name", "tag", "layer", "active", "position", "rotation", "scale",
                                "components", "children", "instance", "overrides"};
  // A misspelt key is reported rather than silently dropped, but the object is kept. A new key for
  // object entries has to be added to the list above too.
  for (auto& item : node.items()) {
    const std::string& key = item.key();
    if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return key == k; }))
      Error("unknown key \"" + key + "\" in an object entry");
  }
  return go;
}

void TemplateReader::Finish() {
  for (auto& f : fixups_) {
    objectPath_ = f.objectPath;
    std::string text = f.text.substr(1);
    // "#door/hinge/pin" splits into id "door" and path "hinge/pin". With no slash, find gives
    // npos, so the id is the whole text and the path stays empty.
    std::string id = text.substr(0, text.find('/'));
    std::string path = text.size() > id.size() ? text.substr(id.size() + 1) : std::string();
    auto it = ids_.find(id);
    Object* target = it == ids_.end() ? nullptr : it->second;
    if (target && !path.empty()) {
      // Only a game object's id can be followed by a path; after a component's id the cast gives
      // null and the reference fails.
      auto* go = dynamic_cast<GameObject*>(target);
      Transform* t = go ? go->transform().Find(path) : nullptr;
      target = t ? &t->gameObject() : nullptr;
    }
    Object* chosen = target ? Pick(target, *f.expected) : nullptr;
    if (!chosen) {
      // Counted and reported by hand, since Error would take the field from the current field path
      // and not from the one saved with the reference.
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

// Lets a reference name an object or one of its components interchangeably. The target itself wins
// if its type fits; otherwise the search moves to its game object, which is returned itself or
// asked for a component of the expected type. Null means nothing there fits.
Object* TemplateReader::Pick(Object* target, const TypeInfo& expected) {
  if (target->GetType().IsA(expected)) return target;
  GameObject* go = dynamic_cast<GameObject*>(target);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(target)) go = &c->gameObject();
  if (!go) return nullptr;
  if (&expected == &TypeOf<GameObject>()) return go;
  return go->GetComponent(expected);
}

void TemplateReader::Register(const json& id, Object* o) {
  if (!id.is_string() || id.get<std::string>().empty()) {
    Error("id must be a non-empty string");
    return;
  }
  // emplace does not overwrite, so after a duplicate the first object keeps the id and references
  // go to it.
  auto [it, inserted] = ids_.emplace(id.get<std::string>(), o);
  if (!inserted) Error("duplicate id \"" + id.get<std::string>() + "\"");
}

// Serves both new entries and overrides. A key that is absent leaves its property alone, which is
// what lets an override change just one thing.
void TemplateReader::ReadObjectProps(GameObject& go, const json& node) {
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
    // Three numbers are Euler angles in degrees; any other shape goes to the quaternion codec.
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
    // A single number scales evenly: 2 becomes (2, 2, 2).
    if (v.is_number()) {
      t.SetLocalScale(glm::vec3(v.get<float>()));
      return;
    }
    glm::vec3 s(1);
    if (ReadFloats(v, &s.x, 3, *this)) t.SetLocalScale(s);
  });
}

void TemplateReader::ReadComponents(GameObject& go, const json& list) {
  if (!list.is_array()) {
    Error("components must be a list");
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const json& entry = list[i];
    // Until the type is known, errors name the entry by its index; after that they name it by its
    // type.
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
    // A game object already has its Transform, so an entry of that type sets up the existing one
    // instead of adding another.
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

// A missing key is fine and changes nothing. Each value goes to the field's own read function with
// this reader as the context, through which it can report errors and hand over references.
void TemplateReader::ApplyFields(Object& target, const json& entry, const char* key) {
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

// Copies a loaded template into the scene under parent. Nothing is entered in ids_ for the objects
// inside the copy, so a reference to one of them goes through the instance's own id and a path, as
// in "#door/handle".
GameObject* TemplateReader::ReadInstance(const json& node, Transform* parent, Scene& scene, const std::string& parentPath) {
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

// Changes objects inside an instance. Each entry picks one by path, the root when the path is
// empty, and sets its properties; "component" with "fields" edits a component that is already
// there, while "components" adds new ones.
void TemplateReader::ReadOverrides(GameObject& root, const json& list) {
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
    // With the object found, errors are placed by its own path rather than by the index in the
    // list.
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
        // Leaves the rest of this entry, its "components" list included, but the properties set
        // above stay.
        continue;
      }
      ApplyFields(*c, o, "fields");
    }
    if (o.contains("components")) ReadComponents(go, o["components"]);
  }
  objectPath_ = rootPath;
}

}  // namespace engine
