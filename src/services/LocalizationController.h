#pragma once
// Fills the fixed texts of a UI branch from the localization table when it starts:
// each listed entity's text box gets the text of its key. A key missing from the
// table, or mapped to an empty text, leaves the box's own (editor-set) text.
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"

namespace Vantor::Casual::SDK {

struct LocalizationUIEntity {
  std::string LocalizationKey;
  engine::Ref<engine::Text> TextBox;

  /// Sets the box's text when the box exists.
  void SetLocaleText(const std::string& text);
  static void Describe(engine::TypeBuilder<LocalizationUIEntity>& t);
};

class LocalizationController : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<LocalizationController>& t);

  std::vector<LocalizationUIEntity> LocalizationUiEntities;

  void Start() override;
  void SetLocalizationTexts();
};

}  // namespace Vantor::Casual::SDK
