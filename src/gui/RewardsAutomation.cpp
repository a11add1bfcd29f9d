/*
 * Finds the button to press by what its click listeners call, not by object name or place in the
 * hierarchy. The windows are tried in a fixed order: prize machine, ads chests, daily rewards. An
 * open prize machine or chests window settles the answer even when that answer is nullptr, so the
 * windows after it are not looked at. The code only searches; pressing the button is left to the
 * caller.
 */
#include "gui/RewardsAutomation.h"

#include <functional>
#include <initializer_list>
#include <string_view>

#include "core/GameManager.h"
#include "engine/object/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "gui/DailyWindowController.h"
#include "gui/GuiController.h"
#include "gui/PanelRules.h"
#include "skins/mechanics/AdsChestsWindowController.h"
#include "skins/mechanics/PrizeMachineWindowController.h"

namespace Vantor::Casual::SDK {

namespace {

// The first button under `root` that is shown, interactable and calls `method`
// (with `argument` when it is a boolean one), searching the methods in order.
engine::Button* ShownButtonCalling(engine::GameObject& root, std::initializer_list<std::string_view> methods,
                                   int boolArgument = -1) {
  engine::UiSystem* ui = engine::UiSystem::Current();
  if (!ui) return nullptr;
  // Each method gets a full walk of the tree before the next is tried, so the list order is a
  // priority: a continue button wins over a skip button that stands earlier in the hierarchy.
  for (std::string_view method : methods) {
    engine::Button* found = nullptr;
    // A std::function, because the lambda has to call itself. An inactive object cuts off its
    // whole subtree, and `found` makes the remaining calls return at once.
    std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& go) {
      if (found || !go.activeSelf()) return;
      // A boolArgument of -1 accepts a call with whatever argument; 0 matches only a boolean false
      // and 1 only a boolean true.
      if (auto* b = go.GetComponent<engine::Button>(); b && b->interactable && ui->IsShown(go))
        for (const engine::PersistentCall& c : b->onClick.PersistentListeners())
          if (c.method == method &&
              (boolArgument < 0 || (c.argument.is_boolean() && c.argument.get<bool>() == (boolArgument == 1)))) {
            found = b;
            return;
          }
      for (engine::Transform* t : go.transform().Children()) walk(t->gameObject());
    };
    walk(root);
    if (found) return found;
  }
  return nullptr;
}

}  // namespace

engine::Button* RewardsWindowButton() {
  if (!engine::Runtime::CurrentOrNull()) return nullptr;
  if (auto* prize = engine::FindObjectOfType<Mechanics::PrizeMachineWindowController>(); prize && prize->IsOpen()) {
    const GameManager* gm = GameManager::Instance();
    const bool key = gm && (gm->KeysCount > 0 || gm->AdsKeysCount > 0);
    // Either kind of key is enough. If no box button is found, the search falls through to
    // continue or skip.
    if (key && (PanelRules::InState(prize->_animator.Get(), Mechanics::PrizeMachineWindowController::MAIN_IDLE_STATE)))
      if (engine::Button* box = ShownButtonCalling(prize->gameObject(), {"ClickToPrize_GUIAction"})) return box;
    return ShownButtonCalling(prize->gameObject(), {"TapToContinue_GUIAction", "Skip_GUIAction"});
  }
  if (auto* chests = engine::FindObjectOfType<Mechanics::AdsChestsWindowController>(); chests && chests->IsOpen())
    return ShownButtonCalling(chests->gameObject(), {"TapToContinue_GUIAction", "Skip_GUIAction"});
  const GameManager* gm = GameManager::Instance();
  const GuiController* gui = gm ? gm->Gui.Get() : nullptr;
  DailyWindowController* daily = gui ? gui->DailiesWindow.Get() : nullptr;
  if (daily && PanelRules::InState(gui->DailiesAnimator.Get(), PanelRules::SHOW_WINDOW_STATE)) {
    // The 0 picks the listener that passes false to GetReward; a button passing true is passed
    // over. Close is looked for when no such claim button is found.
    if (engine::Button* claim = ShownButtonCalling(daily->gameObject(), {"GetReward"}, 0)) return claim;
    return ShownButtonCalling(daily->gameObject(), {"CloseWindow_GUIAction"});
  }
  return nullptr;
}

}  // namespace Vantor::Casual::SDK
