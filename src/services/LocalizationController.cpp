#include "services/LocalizationController.h"

#include "services/VantorLocalization.h"

namespace Vantor::Casual::SDK {

void LocalizationUIEntity::SetLocaleText(const std::string& text) {
  if (engine::Text* box = TextBox.Get()) box->text = text;
}

void LocalizationUIEntity::Describe(engine::TypeBuilder<LocalizationUIEntity>& t) {
  t.Field("LocalizationKey", &LocalizationUIEntity::LocalizationKey);
  t.Field("TextBox", &LocalizationUIEntity::TextBox);
}

void LocalizationController::Describe(engine::TypeBuilder<LocalizationController>& t) {
  t.Base<engine::Behaviour>();
  t.Field("LocalizationUiEntities", &LocalizationController::LocalizationUiEntities);
  t.Method("SetLocalizationTexts", &LocalizationController::SetLocalizationTexts);
}

void LocalizationController::Start() { SetLocalizationTexts(); }

void LocalizationController::SetLocalizationTexts() {
  for (LocalizationUIEntity& entity : LocalizationUiEntities) {
    if (!entity.TextBox) continue;
    std::optional<std::string> text = VantorLocalization::GetLocalizationText(entity.LocalizationKey);
    if (text && !text->empty()) entity.SetLocaleText(*text);
  }
}

}  // namespace Vantor::Casual::SDK
