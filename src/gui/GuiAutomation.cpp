/*
 * Reports the GUI to an outside driver and finds what it can press. ReportGuiState walks the
 * controller's declared animator fields, then the rest of the animators under it, and adds the
 * sounds and haptic pulses that are new since its last call. That makes it a consuming read: the
 * Reported record, kept per runtime, moves on with each call. The other two functions only look,
 * at windows not yet built and at the button that leaves a level-end screen.
 */
#include "gui/GuiAutomation.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

#include "core/GameManager.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Haptics.h"
#include "feedback/AudioClipsEnum.h"
#include "feedback/AudioManager.h"
#include "gui/GuiController.h"
#include "gui/LazyWindow.h"
#include "skins/mechanics/AdsChestsController.h"
#include "skins/mechanics/PrizeMachineController.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace Vantor::Casual::SDK {

namespace {

// Per run: how far the haptics record had been reported.
struct Reported {
  double lastPulseTime = -1;
  size_t pulsesAtTime = 0;  // pulses stamped with lastPulseTime already reported
};

// Visits an object's own animators before its children's, without testing whether objects are
// active, and skips animators that are dying.
void WalkAnimators(engine::GameObject& go, const std::function<void(engine::Animator&)>& visit) {
  for (auto& c : go.Components())
    if (auto* a = dynamic_cast<engine::Animator*>(c.get()); a && !a->IsDying()) visit(*a);
  for (engine::Transform* t : go.transform().Children()) WalkAnimators(t->gameObject(), visit);
}

// Each animator field of the controller, in declaration order (empty ones as nullptr).
template <class F>
void ForEachAnimatorField(GuiController& gui, F&& visit) {
  // The declared fields, so a new animator field is reported without a list to keep.
  for (const engine::FieldInfo& field : gui.GetType().fields) {
    // The type test picks out the animator references; a field without an address function cannot
    // be read from the object and is passed over.
    if (field.valueType != typeid(engine::Ref<engine::Animator>) || !field.address) continue;
    auto* ref = static_cast<engine::Ref<engine::Animator>*>(field.address(&gui));
    visit(field.name, ref->Get());
  }
}

}  // namespace

void ReportGuiState(nlohmann::json& state) {
  if (!engine::Runtime::CurrentOrNull() || !GameManager::InstanceExist()) return;
  GameManager& gm = *GameManager::Instance();
  nlohmann::json animators = nlohmann::json::object();
  if (GuiController* gui = gm.Gui.Get()) {
    std::unordered_set<const engine::Animator*> fields;
    ForEachAnimatorField(*gui, [&](const std::string& name, engine::Animator* a) {
      // A window not built yet reports the state it rests in until it is shown.
      if (!a) {
        if (std::optional<std::string> entry = gui->UnbuiltWindowState(name)) animators["GuiController." + name] = *entry;
        return;
      }
      fields.insert(a);
      animators["GuiController." + name] = a->CurrentStateName();
    });
    WalkAnimators(gui->gameObject(), [&](engine::Animator& a) {
      // Animators already reported as fields are not listed again by path.
      if (!fields.contains(&a)) animators[a.transform().HierarchyPath()] = a.CurrentStateName();
    });
    state["levelEnd"] = gui->LevelEndStage();
  }
  state["animators"] = std::move(animators);

  nlohmann::json sounds = nlohmann::json::array();
  if (AudioManager* audio = AudioManager::Instance())
    for (AudioClipsEnum id : audio->TakePlayedSounds()) sounds.push_back(AudioClipsEnumName(id));
  state["sounds"] = std::move(sounds);

  // Pulses newer than the last report (those stamped with the same time counted off).
  Reported& r = engine::Runtime::Current().Statics<Reported>();
  nlohmann::json haptics = nlohmann::json::array();
  size_t sameTime = 0;
  double newest = r.lastPulseTime;
  size_t newestCount = r.pulsesAtTime;
  // Say the record stands at time 5 with 2 pulses, and the list holds three at 5 and one at 6: the
  // first two are skipped, the third is reported, and the pulse at 6 restarts the count, leaving
  // time 6 with 1 pulse.
  for (const engine::HapticPulse& p : engine::Runtime::Current().GetHaptics().Pulses()) {
    if (p.time < r.lastPulseTime) continue;
    if (p.time == r.lastPulseTime && sameTime++ < r.pulsesAtTime) continue;
    haptics.push_back(engine::HapticKindName(p.kind));
    if (p.time > newest) {
      newest = p.time;
      newestCount = 0;
    }
    ++newestCount;
  }
  // Stored after the loop, because the loop compares each pulse with the old record.
  r.pulsesAtTime = newestCount;
  r.lastPulseTime = newest;
  state["haptics"] = std::move(haptics);
}

bool InUnbuiltWindow(const std::string& path) {
  if (!engine::Runtime::CurrentOrNull() || !GameManager::InstanceExist()) return false;
  if (GuiController* gui = GameManager::Instance()->Gui.Get(); gui && gui->InUnbuiltWindow(path)) return true;
  // The prize machine and the ads chests hold their own window templates, so each is asked
  // separately from GuiController.
  if (auto* prize = Mechanics::PrizeMachineController::Instance();
      prize && !prize->WindowBuilt() && TemplateHasPath(prize->WindowTemplate, prize->transform(), path))
    return true;
  auto* chests = Mechanics::AdsChestsController::Instance();
  return chests && !chests->WindowBuilt() && TemplateHasPath(chests->WindowTemplate, chests->transform(), path);
}

engine::Button* PlainLevelEndButton() {
  if (!engine::Runtime::CurrentOrNull() || !GameManager::InstanceExist()) return nullptr;
  GuiController* gui = GameManager::Instance()->Gui.Get();
  engine::UiSystem* ui = engine::UiSystem::Current();
  if (!gui || !ui) return nullptr;
  const std::string stage = gui->LevelEndStage();
  if (stage != "win" && stage != "lose") return nullptr;
  auto plain = [&](const engine::PersistentCall& c) {
    if (c.component != "GuiController") return false;
    if (stage == "lose") return c.method == "RestartGame";
    // NextLevel counts only with the argument false; a call with true or without a boolean is
    // passed over.
    return (c.method == "NextLevel" && c.argument.is_boolean() && !c.argument.get<bool>()) ||
           c.method == "LoseAccumulatedSkin";
  };
  engine::Button* found = nullptr;
  std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& go) {
    // An inactive object ends the descent, since nothing below it can be on screen; a found button
    // stops the rest of the walk.
    if (found || !go.activeSelf()) return;
    if (auto* b = go.GetComponent<engine::Button>(); b && b->interactable && ui->IsShown(go))
      for (const engine::PersistentCall& c : b->onClick.PersistentListeners())
        if (plain(c)) {
          found = b;
          return;
        }
    for (engine::Transform* t : go.transform().Children()) walk(t->gameObject());
  };
  walk(gui->gameObject());
  return found;
}

}  // namespace Vantor::Casual::SDK
