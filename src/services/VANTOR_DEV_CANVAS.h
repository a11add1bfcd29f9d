#pragma once
// The developer panel: shows the active cohort and level, and writes a new cohort or
// level into the key-value store for the next start (the cohort is settled and the
// level read at start-up). Every message goes to the platform log.
//
// A level must be a whole positive decimal number and nothing else: "12abc" is
// refused, as are "0", "-3", "+7 ", numbers past the int range and the empty text.
#include <optional>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Vantor::Casual::SDK {

class VANTOR_DEV_CANVAS : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<VANTOR_DEV_CANVAS>& t);

  engine::Ref<engine::InputField> _cohort;
  engine::Ref<engine::InputField> _level;
  engine::Ref<engine::Dropdown> _dropdownCohorts;
  engine::Ref<engine::Text> _currentCohort;
  engine::Ref<engine::Text> _currentLevel;

  void Initialize_GUIAction();
  void ApplyCohort_GUIAction();
  void ApplyCohort_V2_GUIAction();
  void ApplyLevel_GUIAction();
  /// Asks the ads facade for a rewarded video (placement coins) and logs how it ends:
  /// a way to try the provider's flow without reaching a level-end offer.
  void ShowTestRewarded_GUIAction();

  /// The level `text` names, or none: digits only, 1 up to the int range.
  static std::optional<int> ParseLevel(const std::string& text);

 private:
  static void StoreCohort(const std::string& name);
};

}  // namespace Vantor::Casual::SDK
