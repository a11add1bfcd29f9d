#pragma once
// The game's fixed texts: one flat table of key -> text for the device language,
// loaded once per run from the text resource "localization_<language in lower case>"
// (a JSON object), falling back to English. Static; the table lives in the run's
// storage.
//
// A table that cannot be loaded is tried again at most once in the run (by the first
// lookup after the failed start-up load), so a missing file does not write its
// messages on every lookup. Members whose value is not text: numbers and booleans
// keep their JSON form; objects, arrays and null are skipped with a warning naming
// the file and the key.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor::Casual::SDK {

class VantorLocalization {
 public:
  using Callback = std::function<void(const std::string& language)>;

  /// Loads the device language's table unless it is loaded (or has failed twice);
  /// `callback` gets the device language's name once a table is loaded.
  static void Initialize(Callback callback);
  /// The device language's name ("English", "ChineseSimplified", ...).
  static std::string GetCurrentSystemLang();
  /// "localization_" + the language's name in lower case.
  static std::string GetPathToLocalization(std::string_view language);
  static void LoadLocalization(const std::string& path, Callback callback);
  /// false when the content is not a JSON object (nothing is loaded, nothing logged).
  static bool ParseContent(const Callback& callback, std::string_view content, std::string_view path = {});
  /// The text of `key`, or none (table not loaded, key missing).
  static std::optional<std::string> GetLocalizationText(std::string_view key);
  static bool Initialized();
  /// The resource the table was read from; empty while none.
  static std::string LoadedPath();

  /// Replaces the table with `language`'s own ("Russian", "japanese"), for a player who
  /// wants another language than the device's. A language without a table that loads
  /// is refused with a warning and the texts stay as they are. Every
  /// LocalizationController shows its texts again in the new language.
  static bool SwitchLanguage(std::string_view language);
  /// The language the texts are in: the last switched to, else the device language.
  static std::string CurrentLanguage();
  /// Grows by one whenever a table is loaded: texts laid out before are stale.
  static unsigned Revision();

  /// `pattern` with {0}, {1}, ... replaced by `args` (a ":..." format part is
  /// ignored; "{{" and "}}" are braces). A marker without an argument, or one that is
  /// not a marker, stays as it is written: texts come from data and never break the
  /// formatter.
  static std::string Format(std::string_view pattern, const std::vector<std::string>& args);
};

}  // namespace Vantor::Casual::SDK
