/*
 * Serves the game's texts by key from a table parsed out of a JSON resource, and fills
 * placeholders in them. Initialize derives a path from the device language, LoadLocalization picks
 * that resource or the English one, and ParseContent fills the table and marks it loaded. A lookup
 * made before any load succeeded starts the same chain itself. SwitchLanguage takes its own route
 * and swaps in a finished table. All of them share one LocalizationState kept by the current
 * Runtime; Format uses no state.
 */
#include "services/VantorLocalization.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <nlohmann/json.hpp>

#include "core/SdkLogger.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/object/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace Vantor::Casual::SDK {

namespace {

struct LocalizationState {
  // The transparent comparator lets find take a string_view without building a std::string.
  std::map<std::string, std::string, std::less<>> _localizationDict;
  bool Initialized = false;
  int attempts = 0;  // loads tried this run
  std::string path;
  std::string language;  // switched to; empty: the device language
  unsigned revision = 0;
};

// Start-up and one retry: enough to survive a transient failure, few enough not to flood.
constexpr int kMaxAttempts = 2;

LocalizationState& LocalizationStatics() { return engine::Runtime::Current().Statics<LocalizationState>(); }

const engine::TextAsset* Resource(const std::string& path) {
  engine::Runtime& rt = engine::Runtime::Current();
  if (!rt.HasAssets() || !rt.Assets().Exists(path)) return nullptr;
  return rt.Assets().LoadText(path);
}

using LocalizationTable = std::map<std::string, std::string, std::less<>>;

// Adds the members of a JSON object to `table`; false (nothing added) when the content is
// not one.
bool ParseLocalizationTable(LocalizationTable& table, std::string_view content, std::string_view path) {
  // The arguments mean no parser callback, no exceptions and comments allowed; a syntax error
  // therefore shows up as a discarded value, tested next.
  nlohmann::json node = nlohmann::json::parse(content, nullptr, false, true);
  if (node.is_discarded() || !node.is_object()) return false;
  for (auto& [key, value] : node.items()) {
    if (value.is_string()) {
      table[key] = value.get<std::string>();
    } else if (value.is_number() || value.is_boolean()) {
      // The JSON form becomes the text: 5 gives "5" and true gives "true".
      table[key] = value.dump();
    } else {
      engine::Log::Warning("Localization " + std::string(path) + ": \"" + key + "\" is not a text (" +
                           value.type_name() + "); skipped");
    }
  }
  return true;
}

}  // namespace

void VantorLocalization::Initialize(Callback callback) {
  LocalizationState& s = LocalizationStatics();
  // SwitchLanguage also sets Initialized, so a later call here does not put the device language
  // back. On this early return the callback is not called.
  if (s.Initialized || s.attempts >= kMaxAttempts) return;
  LoadLocalization(GetPathToLocalization(GetCurrentSystemLang()), std::move(callback));
}

std::string VantorLocalization::GetCurrentSystemLang() { return engine::Application::Current().SystemLanguage(); }

std::string VantorLocalization::GetPathToLocalization(std::string_view language) {
  std::string path = "localization_";
  // The cast matters because tolower is undefined for negative char values. "ChineseSimplified"
  // ends up as "localization_chinesesimplified".
  for (char c : language) path += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return path;
}

void VantorLocalization::LoadLocalization(const std::string& path, Callback callback) {
  LocalizationState& s = LocalizationStatics();
  // Counted before the outcome is known, so a failed load uses up a try as well.
  ++s.attempts;
  // The parser only adds to the table, so old keys would otherwise survive beside the new ones.
  s._localizationDict.clear();
  if (const engine::TextAsset* text = Resource(path)) {
    ParseContent(callback, text->text, path);
    // English stands in for a missing resource only; one that was found ends the load here,
    // whatever ParseContent returns.
    return;
  }
  AppSDK::Core::SdkLogger::Info("Localization for path " + path + " dont exist. Trying read English");
  const std::string english = GetPathToLocalization("English");
  if (const engine::TextAsset* text = Resource(english)) {
    ParseContent(callback, text->text, english);
    return;
  }
  AppSDK::Core::SdkLogger::Warning("Critical error: Localizations dont exist");
}

bool VantorLocalization::ParseContent(const Callback& callback, std::string_view content, std::string_view path) {
  LocalizationState& s = LocalizationStatics();
  if (!ParseLocalizationTable(s._localizationDict, content, path)) return false;
  s.Initialized = true;
  s.path = std::string(path);
  ++s.revision;
  // Called last, so the callback already sees the new table, path and revision. It gets the device
  // language even when the English table was loaded.
  if (callback) callback(GetCurrentSystemLang());
  return true;
}

std::optional<std::string> VantorLocalization::GetLocalizationText(std::string_view key) {
  LocalizationState& s = LocalizationStatics();
  // The attempts test keeps the warning from repeating: after a failed start-up load (1) the first
  // lookup tries again (2), and later ones go straight to the table.
  if (!s.Initialized && s.attempts < kMaxAttempts) {
    engine::Log::Warning("Try get text but localization not init. Start initialize");
    Initialize([](const std::string& language) {
      engine::Log::Info("Vantor localization loaded. Device lang -> " + language);
    });
  }
  if (s._localizationDict.empty()) return std::nullopt;
  auto it = s._localizationDict.find(key);
  if (it == s._localizationDict.end()) return std::nullopt;
  return it->second;
}

bool VantorLocalization::Initialized() { return LocalizationStatics().Initialized; }
std::string VantorLocalization::LoadedPath() { return LocalizationStatics().path; }
unsigned VantorLocalization::Revision() { return LocalizationStatics().revision; }

std::string VantorLocalization::CurrentLanguage() {
  const LocalizationState& s = LocalizationStatics();
  return s.language.empty() ? GetCurrentSystemLang() : s.language;
}

bool VantorLocalization::SwitchLanguage(std::string_view language) {
  LocalizationState& s = LocalizationStatics();
  const std::string path = GetPathToLocalization(language);
  // Parsed aside first: a broken table must not take the shown texts with it.
  LocalizationTable table;
  // A language is a name of letters: anything else never becomes part of a resource path.
  const bool name = !language.empty() && language.size() <= 32 &&
                    std::all_of(language.begin(), language.end(),
                                [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
  const engine::TextAsset* text = name ? Resource(path) : nullptr;
  // An empty object parses but is refused too, since swapping it in would leave no texts at all.
  if (text && ParseLocalizationTable(table, text->text, path) && !table.empty()) {
    s._localizationDict = std::move(table);
    s.Initialized = true;
    s.path = path;
    s.language = std::string(language);
    ++s.revision;
    return true;
  }
  engine::Log::Warning("Localization: no loadable table " + path + " for the language \"" + std::string(language) +
                       "\"; the texts stay in " + CurrentLanguage());
  return false;
}

// Copies the pattern in one pass: "{0} of {1:N0} {{x}}" with "3" and "10" gives "3 of 10 {x}".
// Inserted arguments are not scanned again, so braces inside them stay as they are.
std::string VantorLocalization::Format(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // Doubled braces are tested before markers, so "{{0}}" comes out as "{0}" and takes no
    // argument.
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      const size_t close = pattern.find('}', i);
      if (close != std::string_view::npos) {
        std::string_view inside = pattern.substr(i + 1, close - i - 1);
        inside = inside.substr(0, inside.find(':'));
        size_t index = 0;
        // At most three digits are accepted, so a usable index never exceeds 999 and cannot
        // overflow.
        bool number = !inside.empty() && inside.size() <= 3;
        for (char d : inside) {
          if (d < '0' || d > '9') number = false;
          else index = index * 10 + static_cast<size_t>(d - '0');
        }
        if (number && index < args.size()) {
          out += args[index];
          // The loop's own increment then steps past the closing brace.
          i = close;
          continue;
        }
      }
    }
    // A rejected marker gives up only its opening brace here and the scan goes on right after it:
    // "{a{0}" with "x" becomes "{ax".
    out += c;
  }
  return out;
}

}  // namespace Vantor::Casual::SDK
