/*
 * Fills a UI branch's text boxes from VantorLocalization and refills them when the table's
 * revision changes. Fixed texts come from LocalizationUiEntities; texts set by code are kept in
 * _runtimeTexts with key, arguments and fallback, so they can be formatted again. Start does the
 * first fill, and Update then compares revisions each frame. The fixed pass skips a box that has a
 * run-time text, so the two lists do not overwrite each other.
 */
#include "services/LocalizationController.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/UiSystem.h"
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
  t.Method("SwitchLanguage", &LocalizationController::SwitchLanguage);
}

void LocalizationController::Awake() {
  engine::UiSystem* ui = engine::UiSystem::Current();
  // Before the table is loaded there is nothing to warm; a lookup here would load it early.
  if (!ui || !VantorLocalization::Initialized()) return;
  for (const LocalizationUIEntity& entity : LocalizationUiEntities) {
    const engine::Text* box = entity.TextBox.Get();
    if (!box) continue;
    std::optional<std::string> text = VantorLocalization::GetLocalizationText(entity.LocalizationKey);
    // The glyphs warmed have to be those the fill will show, so the choice is the same: the
    // translation, or the box's own text when that is missing or empty.
    ui->WarmText(*box, text && !text->empty() ? std::string_view(*text) : std::string_view(box->text));
  }
}

void LocalizationController::Start() { SetLocalizationTexts(); }

void LocalizationController::Update() {
  // Until the first fill _revision holds no shown revision, so there is nothing to compare.
  if (_filled && _revision != VantorLocalization::Revision()) SetLocalizationTexts();
}

bool LocalizationController::HasRuntimeText(const engine::Text* box) const {
  return std::any_of(_runtimeTexts.begin(), _runtimeTexts.end(),
                     [box](const RuntimeText& r) { return r.box.Get() == box; });
}

void LocalizationController::SetLocalizationTexts() {
  // The editor's texts are taken once, before this method overwrites the boxes; taking them at a
  // later fill would save a translation as the text to fall back to. A missing box still gets an
  // empty entry, which keeps both lists on the same index.
  if (!_filled) {
    _editorTexts.clear();
    for (const LocalizationUIEntity& entity : LocalizationUiEntities)
      _editorTexts.push_back(entity.TextBox ? entity.TextBox->text : std::string());
    _filled = true;
  }
  // Noted before the lookups, so a table change during the fill still differs at the next Update
  // and causes another fill.
  _revision = VantorLocalization::Revision();
  for (size_t i = 0; i < LocalizationUiEntities.size(); ++i) {
    LocalizationUIEntity& entity = LocalizationUiEntities[i];
    if (!entity.TextBox || HasRuntimeText(entity.TextBox.Get())) continue;
    std::optional<std::string> text = VantorLocalization::GetLocalizationText(entity.LocalizationKey);
    // An entity added after the first fill has no saved editor text; the index check then leaves
    // its box unchanged.
    if (text && !text->empty())
      entity.SetLocaleText(*text);
    else if (i < _editorTexts.size())
      entity.SetLocaleText(_editorTexts[i]);  // the key is gone in this language: back to the editor's
  }
  // Entries whose box is gone must go first, because the loop below dereferences each remaining
  // box.
  std::erase_if(_runtimeTexts, [](const RuntimeText& r) { return !r.box; });
  for (const RuntimeText& r : _runtimeTexts) r.box->text = Localized(r.key, r.args, r.fallback);
}

std::string LocalizationController::Localized(std::string_view key, const std::vector<std::string>& args,
                                              std::string_view fallback) {
  std::optional<std::string> pattern = VantorLocalization::GetLocalizationText(key);
  // Table text and fallback are both patterns: "LEVEL {0}" with the argument "7" gives "LEVEL 7".
  return VantorLocalization::Format(pattern && !pattern->empty() ? std::string_view(*pattern) : fallback, args);
}

void LocalizationController::SetRuntimeText(engine::Text* box, std::string_view key, std::vector<std::string> args,
                                            std::string_view fallback) {
  if (!box) return;
  // Built before args is moved into the stored entry below; after the move its contents could not
  // be relied on.
  std::string shown = Localized(key, args, fallback);
  if (box->text != shown) box->text = std::move(shown);
  // A box has at most one entry, so a repeated call updates it in place and the list does not
  // grow.
  for (RuntimeText& r : _runtimeTexts) {
    if (r.box.Get() != box) continue;
    if (r.key != key) r.key = std::string(key);
    r.args = std::move(args);
    if (r.fallback != fallback) r.fallback = std::string(fallback);
    return;
  }
  _runtimeTexts.push_back({engine::Ref<engine::Text>(box), std::string(key), std::move(args), std::string(fallback)});
}

void LocalizationController::SetText(engine::Text* box, std::string_view key, std::vector<std::string> args,
                                     std::string_view fallback) {
  if (!box) return;
  if (auto* controller = box->GetComponentInParent<LocalizationController>()) {
    controller->SetRuntimeText(box, key, std::move(args), fallback);
    return;
  }
  std::string shown = Localized(key, args, fallback);
  if (box->text != shown) box->text = std::move(shown);
}

// The boxes are not refilled inside this call; each controller notices the new revision in its own
// Update.
bool LocalizationController::SwitchLanguage(const std::string& language) {
  return VantorLocalization::SwitchLanguage(language);
}

}  // namespace Vantor::Casual::SDK
