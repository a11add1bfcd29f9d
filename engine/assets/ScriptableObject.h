#pragma once
// A configuration asset: a typed record loaded from assets/, read-only at run
// time, owned by the asset database for the whole run.
#include <string>

#include "engine/object/Object.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

class ScriptableObject : public Object {
 public:
  static constexpr bool kIsAsset = true;
  static void Describe(TypeBuilder<ScriptableObject>& t) {
    t.Base<Object>();
    t.Field("name", &ScriptableObject::name);
  }
  std::string GetName() const override { return name; }

  std::string name;
  /// The file it was loaded from, relative to the assets folder ("config/common_control.json");
  /// as a reference, "@" + assetPath resolves to it again.
  std::string assetPath;
};

/// A text resource, loaded as it stands (localization tables and such).
class TextAsset final : public ScriptableObject {
 public:
  static void Describe(TypeBuilder<TextAsset>& t) { t.Base<ScriptableObject>(); }
  std::string text;
};

}  // namespace engine
