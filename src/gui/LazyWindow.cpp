/*
 * Builds a hidden window from its template on demand and answers path questions about one not
 * built yet. BuildWindow copies the template under the parent and places it; RefuseWindow removes
 * a copy that turned out to lack its controller. TemplateHasPath composes the path the copy would
 * have, so it depends on BuildWindow keeping the template's name.
 */
#include "gui/LazyWindow.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/object/Runtime.h"
#include "engine/platform/Log.h"

namespace Vantor::Casual::SDK {

engine::GameObject* BuildWindow(const engine::AssetRef<engine::GameObject>& templ, engine::Transform& parent,
                                int siblingIndex, const std::string& owner) {
  engine::GameObject* source = templ.Get();
  if (!source) {
    // Only an unset template is logged here, as there is no file whose loading could report the
    // failure.
    if (templ.Path().empty())
      engine::Log::Error(fmt::format("{} on {}: no window template; the window cannot open", owner,
                                     parent.HierarchyPath()));
    return nullptr;
  }
  engine::GameObject* window = engine::Instantiate(*source, &parent);
  if (!window) return nullptr;
  window->SetName(source->name());
  // Counted with the new window included: with four children now, last is 3, so index 1 moves the
  // window, while -1, 3 or more leaves it at the end.
  const int last = parent.childCount() - 1;
  if (siblingIndex >= 0 && siblingIndex < last) window->transform().SetSiblingIndex(siblingIndex);
  return window;
}

void RefuseWindow(engine::GameObject& window, const engine::AssetRef<engine::GameObject>& templ,
                  const engine::Transform& parent, const std::string& owner, const std::string& controller) {
  engine::Log::Error(fmt::format("{} on {}: the window template {} has no {}; the window cannot open", owner,
                                 parent.HierarchyPath(), templ.Path(), controller));
  engine::Destroy(&window);
}

bool TemplateHasPath(const engine::AssetRef<engine::GameObject>& templ, const engine::Transform& parent,
                     const std::string& path) {
  if (templ.Path().empty()) return false;
  const engine::GameObject* source = templ.Get();
  if (!source) return false;
  const std::string root = parent.HierarchyPath() + "/" + source->name();
  if (path == root) return true;
  // The slash keeps a longer sibling name out: for root "Canvas/Shop", "Canvas/Shop2/Buy" fails,
  // while "Canvas/Shop/Buy" looks up "Buy" in the template.
  if (!path.starts_with(root + "/")) return false;
  return source->transform().Find(path.substr(root.size() + 1)) != nullptr;
}

}  // namespace Vantor::Casual::SDK
