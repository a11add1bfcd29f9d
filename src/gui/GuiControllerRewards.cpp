// The GUI controller's hand-over to the reward windows at the end of a won level.
#include "core/GameManager.h"
#include "gui/GuiController.h"
#include "skins/mechanics/AdsChestsController.h"

namespace Vantor::Casual::SDK {

void GuiController::ShowAdsChestsOrPrizeMachine() {
  GameManager* gm = GameManager::Instance();
  auto* chests = Mechanics::AdsChestsController::Instance();
  // Offered before the prize machine, whose turn comes when the chests close
  // (GameManager.AdsChestsWasClosed).
  if (gm && chests && gm->CanShowAdsChests()) {
    HideWinWindow();
    chests->ShowWindow();
    return;
  }
  ShowPrizeMachineOrDone();
}

}  // namespace Vantor::Casual::SDK
