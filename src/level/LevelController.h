#pragma once
// The controller on every level template's root. It prepares the level at its start
// (environment, graphics preset, secondary skins, the townsfolk's opening emotes), forwards stage
// checks to the level's stage script, and plays the finish: the player drops what it
// holds, the townsfolk cheer, the finish camera turns on, and after a short delay the
// level is reported won. Its routines belong to the level and stop with it.
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "gui/GraphicsPresetsEnum.h"
#include "level/CharacterEmote.h"
#include "level/CitizenController.h"
#include "level/LevelSubcontrollerBase.h"

namespace Vantor::Casual::SDK {

class LevelController : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<LevelController>& t);

  void Start() override;

  const std::vector<engine::Ref<Vantor::Palvo::CitizenController>>& GetDefaultCharacters() const {
    return _defaultCharacters;
  }
  /// The stage script's current target and whether it is a goal; nullptr when the
  /// script has none left (or the level has no script).
  engine::Transform* GetCurrentTarget(bool& isGoal) const;
  /// Advances the stage script when its current stage is one of `neededStage`.
  void CheckStage(const std::vector<int>& neededStage);
  /// Advances the stage script (the player grabbed an object).
  void NextStage();
  /// The finish; see the class note. Meant to run once per level.
  void PlayFinish();
  int GetMaxProgressionPoints() const { return NeededProgression; }
  /// Reports the level won when the player has the points it needs.
  void CheckWin();

  // Editor-set.
  engine::Ref<Vantor::Palvo::LevelSubcontrollerBase> _levelSubcontroller;  // every level sets it
  std::vector<engine::Ref<Vantor::Palvo::CitizenController>> _defaultCharacters;
  std::vector<engine::Ref<Vantor::Palvo::CitizenController>> _finishCharacters;  // hidden until the finish
  float PlayEmoteDelay = 0;       // = 0 seconds from the finish to the cheering
  float FinishLevelDelay = 0.2f;  // = 0.2 seconds from the finish to the win report
  Vantor::Palvo::CharacterEmote _defaultEmote = Vantor::Palvo::CharacterEmote::Party;  // = Party
  engine::Ref<engine::GameObject> _finishCamera;  // may be absent
  bool _disableCheersForDefaultCharacter = false;  // = false
  std::vector<engine::Ref<engine::Transform>> SecondarySkinsTransforms;
  std::string EnvironmentTemplate = "env/default_env";  // = "env/default_env"
  /// Applied through the scene's GraphicsManager when the level starts.
  GraphicsPresetsEnum GraphicsPreset = GraphicsPresetsEnum::Default;  // = Default

  /// Progression points the player needs; always 1.
  int NeededProgression = 1;

 private:
  engine::Routine Cheer();
  engine::Routine ReportWin();
  void PlaceSecondarySkins();
  // A level without its stage script is broken; said once, not every frame.
  bool HasScript(const char* what) const;
  mutable bool _reportedNoScript = false;
};

}  // namespace Vantor::Casual::SDK
