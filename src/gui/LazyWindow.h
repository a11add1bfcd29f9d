#pragma once
// Windows that rest hidden at start are built from their templates when first needed:
// most runs never open them, and reading them was a large share of the start.
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Codec.h"

namespace Vantor::Casual::SDK {

/// Builds the template under `parent` as its child number `siblingIndex` (the last when
/// there are fewer children), named as the template, so paths and draw order are those
/// of a window the parent held from the start. nullptr (logged, naming `owner`) without
/// a usable template; a broken file is reported by the reference itself.
engine::GameObject* BuildWindow(const engine::AssetRef<engine::GameObject>& templ, engine::Transform& parent,
                                int siblingIndex, const std::string& owner);

/// Logs that the built `window` lacks its `controller` and destroys it.
void RefuseWindow(engine::GameObject& window, const engine::AssetRef<engine::GameObject>& templ,
                  const engine::Transform& parent, const std::string& owner, const std::string& controller);

/// BuildWindow, then the window's controller T. A built window without one is logged and
/// destroyed, so a broken template never leaves a stray window behind (nor one per call).
template <class T>
T* BuildWindowWith(const engine::AssetRef<engine::GameObject>& templ, engine::Transform& parent, int siblingIndex,
                   const std::string& owner) {
  engine::GameObject* window = BuildWindow(templ, parent, siblingIndex, owner);
  if (!window) return nullptr;
  if (T* controller = window->GetComponent<T>()) return controller;
  RefuseWindow(*window, templ, parent, owner, engine::TypeOf<T>().name);
  return nullptr;
}

/// Whether `path` (a hierarchy path) names an object of the template once built under
/// `parent`. Loads the template, never builds it.
bool TemplateHasPath(const engine::AssetRef<engine::GameObject>& templ, const engine::Transform& parent,
                     const std::string& path);

}  // namespace Vantor::Casual::SDK
