// The GUI controller's calls into the skins window, and its building at first show.
#include "core/GameManager.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/object/Runtime.h"
#include "gui/GuiController.h"
#include "gui/LazyWindow.h"
#include "skins/CustomizeWindowController.h"
#include "skins/SkinsController.h"

namespace Vantor::Casual::SDK {

// Only tests the reference, so asking never builds the window.
bool GuiController::SkinsWindowBuilt() const { return static_cast<bool>(CustomizeUiController); }

// Returns the window, building it from its template on the first call. A failed build leaves
// CustomizeUiController empty, so the next call tries again.
CustomizeWindowController* GuiController::SkinsWindow() {
  if (CustomizeUiController) return CustomizeUiController.Get();
  // Its Awake hands it to the skins controller, which sets the cells up from the catalogue.
  const engine::GameObject* next = SkinsWindowNextSibling.Get();
  // The window goes in front of the named sibling: if that one is child 2, the window becomes
  // child 2 and the sibling moves to 3. With no sibling set, or one under another parent, -1
  // leaves the window last.
  const int index = next && next->transform().parent() == &transform() ? next->transform().GetSiblingIndex() : -1;
  auto* controller = BuildWindowWith<CustomizeWindowController>(SkinsWindowTemplate, transform(), index, "GuiController");
  if (!controller) return nullptr;
  // Set before InitializeSkinsWindow, which reads this field and does nothing while it is empty.
  CustomizeUiController = controller;
  SkinsAnimator = controller->gameObject().GetComponent<engine::Animator>();
  NoAdsFreeGold = controller->NoVideoHint;
  InitializeSkinsWindow();
  return controller;
}

// Answers for an animator of the window before it exists, by reading the template. No value means
// the question does not apply: the window is built, there is no template, or the field is neither
// of the two known here. An empty string means the animator is there but has no state yet.
std::optional<std::string> GuiController::UnbuiltWindowState(const std::string& animatorField) {
  if (SkinsWindowBuilt()) return std::nullopt;
  const engine::GameObject* templ = SkinsWindowTemplate.Get();
  if (!templ) return std::nullopt;
  const engine::Animator* animator = nullptr;
  if (animatorField == "SkinsAnimator")
    animator = templ->GetComponent<engine::Animator>();
  else if (animatorField == "NoAdsFreeGold")
    if (const auto* window = templ->GetComponent<CustomizeWindowController>()) animator = window->NoVideoHint.Get();
  if (!animator) return std::nullopt;
  // One under a part the window keeps off until it is shown has not started: no state yet.
  for (const engine::Transform* t = &animator->transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) return std::string();
  const engine::AnimatorControllerAsset* asset = animator->controller.Get();
  const auto* controller = asset ? asset->Controller().get() : nullptr;
  if (!controller || controller->States().empty()) return std::string();
  // An animator that has just started is in its default state, so that name stands in for the
  // current one.
  return controller->States()[controller->DefaultState()].name;
}

bool GuiController::InUnbuiltWindow(const std::string& path) {
  return !SkinsWindowBuilt() && TemplateHasPath(SkinsWindowTemplate, transform(), path);
}

void GuiController::InitializeSkinsWindow() {
  if (CustomizeWindowController* window = CustomizeUiController.Get()) window->InitializeSkinsPages();
}

// Showing builds the window if needed, while hiding takes only one already built, so a hide
// request never loads the template. The skins controller's part runs even without a window.
void GuiController::PrepareSkinsWindow(bool show) {
  CustomizeWindowController* window = show ? SkinsWindow() : CustomizeUiController.Get();
  SkinsController* skins = SkinsController::Instance();
  if (window) window->UpdateUnlockButtonState(-1);
  if (skins) skins->ShowHidePreviewCamera(show);
  if (window) window->ShowHideDetails(show);
  if (show) {
    if (window) window->UpdateAllButtons();
    if (const GameManager* gm = GameManager::Instance(); gm && skins) skins->PreparePreview(gm->CurrentSkin);
    if (window) window->OpenStartPage();
  } else if (skins) {
    skins->RemovePreviewObj();
  }
}

// Nothing to refresh before the window is built: PrepareSkinsWindow updates the button at each
// show.
void GuiController::RefreshSkinsPrice() {
  if (CustomizeWindowController* window = CustomizeUiController.Get()) window->UpdateUnlockButtonState(-1);
}

}  // namespace Vantor::Casual::SDK
