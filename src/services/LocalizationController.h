#pragma once
// The texts of a UI branch in the player's language. The listed entities are the fixed
// texts: when the controller starts, each box gets the text of its key (a key missing
// from the table, or mapped to an empty text, leaves the box's own, editor-set, text).
// Texts the code sets at run time (a level number in "LEVEL {0}", a best score) come
// through SetText with a key, their arguments and the English pattern; the controller
// remembers them, so switching the language shows every text of the branch again in
// the new one.
#include <string>
#include <string_view>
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

  /// Rasterises the listed texts' glyphs in the player's language while the scene
  /// loads, so that no screen of the branch rasterises in the frame that first shows it.
  void Awake() override;
  void Start() override;
  /// Shows the texts again once the table changed (a switched language).
  void Update() override;
  /// Fills the fixed texts, then the run-time texts, from the current table.
  void SetLocalizationTexts();

  /// `box` shows `key`'s text with {0}, {1}, ... replaced by `args`, or `fallback` (the
  /// English pattern, formatted alike) while the table has no text for the key; kept
  /// for the next change of language. Replaces an earlier run-time text of the box, and
  /// the box's fixed entry no longer applies.
  void SetRuntimeText(engine::Text* box, std::string_view key, std::vector<std::string> args,
                      std::string_view fallback);
  /// For code that holds a box: SetRuntimeText on the nearest controller above the box
  /// (its canvas's); a box under none is set once, in the current language.
  static void SetText(engine::Text* box, std::string_view key, std::vector<std::string> args,
                      std::string_view fallback);
  /// The text `key` shows with `args` in the current language (`fallback` as above).
  static std::string Localized(std::string_view key, const std::vector<std::string>& args, std::string_view fallback);

  /// VantorLocalization::SwitchLanguage, as an operation (the drive protocol, a menu).
  bool SwitchLanguage(const std::string& language);

 private:
  struct RuntimeText {
    engine::Ref<engine::Text> box;
    std::string key;
    std::vector<std::string> args;
    std::string fallback;
  };
  bool HasRuntimeText(const engine::Text* box) const;

  std::vector<RuntimeText> _runtimeTexts;
  std::vector<std::string> _editorTexts;  // each fixed entity's own text, taken at the first fill
  bool _filled = false;
  unsigned _revision = 0;  // the table revision shown
};

}  // namespace Vantor::Casual::SDK
