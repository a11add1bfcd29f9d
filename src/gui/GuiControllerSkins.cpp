// The GUI controller's calls into the skins window.
#include "core/GameManager.h"
#include "gui/GuiController.h"
#include "skins/CustomizeWindowController.h"
#include "skins/SkinsController.h"

namespace Vantor::Casual::SDK {

void GuiController::InitializeSkinsWindow() {
  if (CustomizeWindowController* window = CustomizeUiController.Get()) window->InitializeSkinsPages();
}

void GuiController::PrepareSkinsWindow(bool show) {
  CustomizeWindowController* window = CustomizeUiController.Get();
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

void GuiController::RefreshSkinsPrice() {
  if (CustomizeWindowController* window = CustomizeUiController.Get()) window->UpdateUnlockButtonState(-1);
}

}  // namespace Vantor::Casual::SDK
