/*
 * Checks the text tables from loading to display: picking the file for the device language,
 * falling back to English, looking up and formatting texts, and showing them again after a switch
 * of language. The fixture tests write small tables into a temporary assets folder, then start a
 * runtime over it, so the files have to be there before the first load. The shipped tests read the
 * real assets instead and hold the tables against the English one, against the keys used in scenes
 * and templates, and against the glyphs of the interface fonts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/object/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/FontAsset.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "services/LocalizationController.h"
#include "services/VantorLocalization.h"
#include "src/services/ServicesTestSupport.h"

namespace {

using namespace Vantor::Casual::SDK;
using engine::LogLevel;

// A run over an assets folder holding only the given localization files.
class LocalizationTest : public testing::Test {
 protected:
  void Files(std::initializer_list<std::pair<const char*, const char*>> files) {
    for (const auto& [name, content] : files) std::ofstream(assets.path() / name) << content;
  }
  // Kept out of the constructor so that a test can write its files first. The language may be a
  // name such as "German" or a code such as "ru", which is reported as Russian.
  void Start(const char* language) {
    t = std::make_unique<palvo_test::TestRuntime>(palvo_test::OnData(data.path(), assets.path()));
    t->rt.GetApplication().SetLanguageOverride(language);
  }
  // Reads the log of the current runtime, so Start must have been called.
  size_t Count(std::string_view fragment) {
    size_t n = 0;
    for (const auto& e : t->rt.GetLog().Memory().Entries()) n += e.text.find(fragment) != std::string::npos;
    return n;
  }

  palvo_test::TempDir data{"loc_data"};
  palvo_test::TempDir assets{"loc_assets"};
  // Declared last and therefore destroyed first, while both directories it works on still exist.
  std::unique_ptr<palvo_test::TestRuntime> t;
};

TEST_F(LocalizationTest, AMissingLanguageFallsBackToEnglishAndTheCallbackGetsTheDeviceLanguage) {
  Files({{"localization_english.json", R"({"tap": "TAP TO START", "level": "LEVEL {0}"})"}});
  Start("German");
  std::vector<std::string> loaded;
  // The callback receives the device language, German, although the table that was loaded is the
  // English one; LoadedPath tells which file it was.
  VantorLocalization::Initialize([&](const std::string& language) { loaded.push_back(language); });
  EXPECT_TRUE(t->Logged(LogLevel::Info, "Localization for path localization_german dont exist. Trying read English"));
  EXPECT_EQ(loaded, std::vector<std::string>{"German"});
  EXPECT_EQ(VantorLocalization::GetLocalizationText("tap"), "TAP TO START");
  EXPECT_EQ(VantorLocalization::LoadedPath(), "localization_english");
  VantorLocalization::Initialize([&](const std::string& language) { loaded.push_back(language); });
  EXPECT_EQ(loaded.size(), 1u) << "loaded once; a second Initialize does nothing";
}

TEST_F(LocalizationTest, ALookupBeforeStartUpLoadsTheTableOnTheSpotWithOneWarning) {
  Files({{"localization_english.json", R"({"tap": "TAP"})"}, {"localization_russian.json", R"({"tap": "ЖМИ"})"}});
  Start("ru");
  EXPECT_EQ(VantorLocalization::GetLocalizationText("tap"), "ЖМИ");
  // A key that is absent from a loaded table gives nullopt and does not start another load, so the
  // warning stays at one.
  EXPECT_EQ(VantorLocalization::GetLocalizationText("missing"), std::nullopt);
  EXPECT_EQ(Count("Try get text but localization not init"), 1u);
  EXPECT_TRUE(t->Logged(LogLevel::Info, "Vantor localization loaded. Device lang -> Russian"));
}

TEST_F(LocalizationTest, AFailedLoadIsRetriedOnceAndNotOnEveryLookup) {
  // No table was written, so Initialize fails and logs the first error. The first lookup warns and
  // tries once more, which gives the second error; the other 19 lookups return at once without a
  // new attempt or message.
  Start("English");
  VantorLocalization::Initialize({});
  for (int i = 0; i < 20; ++i) EXPECT_EQ(VantorLocalization::GetLocalizationText("tap"), std::nullopt);
  EXPECT_FALSE(VantorLocalization::Initialized());
  EXPECT_EQ(Count("Critical error: Localizations dont exist"), 2u) << "start-up and one retry";
  EXPECT_EQ(Count("Try get text but localization not init"), 1u);
}

TEST_F(LocalizationTest, ValuesThatAreNotTextAndTextThatIsNotJson) {
  Files({{"localization_english.json", R"({"n": 3, "b": true, "o": {"x": 1}, "nil": null, "s": "ok"})"},
         {"localization_french.json", "not json {"}});
  Start("French");
  EXPECT_FALSE(VantorLocalization::ParseContent({}, "not json {"));
  VantorLocalization::Initialize({});
  // A file that is present but broken does not fall back to English, unlike a missing one.
  EXPECT_FALSE(VantorLocalization::Initialized()) << "the French file is not JSON: nothing is loaded";
  // Loads the English table by its path, past the choice by device language, to look at the values
  // in it.
  VantorLocalization::LoadLocalization("localization_english", {});
  // Numbers and booleans are turned into their text form. An object has none, so its key gives
  // nullopt and a warning that names the key and the type.
  EXPECT_EQ(VantorLocalization::GetLocalizationText("n"), "3");
  EXPECT_EQ(VantorLocalization::GetLocalizationText("b"), "true");
  EXPECT_EQ(VantorLocalization::GetLocalizationText("o"), std::nullopt);
  EXPECT_EQ(VantorLocalization::GetLocalizationText("s"), "ok");
  EXPECT_TRUE(t->Logged(LogLevel::Warning, "localization_english: \"o\" is not a text (object)"));
}

TEST_F(LocalizationTest, TheControllerFillsItsBoxesAndAnEmptyTextKeepsTheEditorText) {
  Files({{"localization_english.json", R"({"tap": "TAP TO START", "empty": ""})"}});
  Start("English");
  t->rt.CreateScene("ui", true);
  engine::GameObject* go = t->rt.CreateGameObject("Canvas");
  // Adds a text box below the canvas that starts with the given text, as if it had been set in the
  // editor.
  auto make = [&](const char* text) {
    engine::GameObject* child = t->rt.CreateGameObject(text);
    child->transform().SetParent(&go->transform());
    auto* box = child->AddComponent<engine::Text>();
    box->text = text;
    return box;
  };
  engine::Text* tap = make("editor tap");
  engine::Text* empty = make("editor empty");
  engine::Text* missing = make("editor missing");
  auto* controller = go->AddComponent<LocalizationController>();
  // The entries cover a normal key, a key with an empty text, a key the table lacks, and an entry
  // without a box, which has to be skipped without harm to the others.
  controller->LocalizationUiEntities = {{"tap", engine::Ref<engine::Text>(tap)},
                                        {"empty", engine::Ref<engine::Text>(empty)},
                                        {"nope", engine::Ref<engine::Text>(missing)},
                                        {"tap", {}}};
  t->Frames(1);
  EXPECT_EQ(tap->text, "TAP TO START");
  EXPECT_EQ(empty->text, "editor empty");
  EXPECT_EQ(missing->text, "editor missing");
}

// A marker is replaced when it holds the number of an existing argument; anything else stays as
// written. With {"a", "b"}, "{1} of {0}" becomes "b of a". The part after a colon has no effect,
// because arguments are already text: "{0:0.0}%" with "50" gives "50%". Doubled braces stand for
// single ones, so "{{0}} {0}" gives "{0} x". A number too long for an integer is kept like an
// unknown marker.
TEST(LocalizationFormatTest, MarkersFromDataNeverBreakTheFormatter) {
  const struct {
    const char* pattern;
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {"LEVEL {0}", {"12"}, "LEVEL 12"},
      {"{1} of {0}", {"a", "b"}, "b of a"},
      {"{0:0.0}%", {"50"}, "50%"},
      {"{2} {0}", {"x"}, "{2} x"},            // no such argument: kept
      {"{} {x} {-1} {", {"x"}, "{} {x} {-1} {"},
      {"}{0}{", {"x"}, "}x{"},
      {"{{0}} {0}", {"x"}, "{0} x"},
      {"{99999999999999999999}", {"x"}, "{99999999999999999999}"},
  };
  for (const auto& c : cases) EXPECT_EQ(VantorLocalization::Format(c.pattern, c.args), c.out) << c.pattern;
}

// Every shipped table is a JSON object of texts with exactly the English keys, and
// English has every key the scenes and templates ask for.
TEST(ShippedLocalizationTest, EveryLanguageFileIsValidAndCompleteAgainstEnglish) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(PALVO_ASSETS_DIR) / "localization";
  // Exceptions are turned off and comments in the file are allowed. A broken file gives a
  // discarded value, which the is_object check then reports, so one bad table does not throw out
  // of the test.
  auto read = [](const fs::path& p) { return nlohmann::json::parse(std::ifstream(p), nullptr, false, true); };
  const nlohmann::json english = read(dir / "localization_english.json");
  ASSERT_TRUE(english.is_object());
  std::set<std::string> keys;
  for (auto& [k, v] : english.items()) {
    keys.insert(k);
    EXPECT_TRUE(v.is_string() && !v.get<std::string>().empty()) << k;
  }
  int languages = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const nlohmann::json table = read(entry.path());
    ASSERT_TRUE(table.is_object());
    std::set<std::string> own;
    for (auto& [k, v] : table.items()) {
      own.insert(k);
      EXPECT_TRUE(v.is_string() && !v.get<std::string>().empty()) << k;
      // The same markers as English, so a format never loses an argument.
      if (english.contains(k)) {
        // Matches bare markers such as {0}; one with a format part, such as {0:0.0}, is not
        // compared.
        std::regex marker(R"(\{\d+\})");
        // Named strings and not temporaries, because the regex iterators below point into them.
        const std::string a = english[k].get<std::string>(), b = v.get<std::string>();
        // A multiset ignores order but keeps repeats: a translation may swap {0} and {1}, but
        // using {0} twice where English has it once fails.
        std::multiset<std::string> ma, mb;
        for (auto it = std::sregex_iterator(a.begin(), a.end(), marker); it != std::sregex_iterator(); ++it)
          ma.insert(it->str());
        for (auto it = std::sregex_iterator(b.begin(), b.end(), marker); it != std::sregex_iterator(); ++it)
          mb.insert(it->str());
        EXPECT_EQ(ma, mb) << k;
      }
    }
    // Equality works in both directions: a key missing here fails, and so does one that English
    // does not have.
    EXPECT_EQ(own, keys);
    ++languages;
  }
  // A lower bound, so a new language needs no change here, while an almost empty folder does not
  // pass.
  EXPECT_GE(languages, 8);
  for (const char* required : {"localization_russian.json", "localization_chinesesimplified.json",
                               "localization_japanese.json"})
    EXPECT_TRUE(fs::exists(dir / required)) << required;

  // Keys named by LocalizationUiEntities anywhere in the scenes and templates.
  std::regex used(R"re("LocalizationKey"\s*:\s*"([^"]+)")re");
  // The files are searched as plain text, so a key is found at whatever depth it is nested. Group
  // 1 of the pattern is the key itself, and it needs at least one character, so empty keys are
  // passed over.
  for (const auto& entry : fs::recursive_directory_iterator(PALVO_ASSETS_DIR)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // The additional parentheses around the first iterator are needed: without them the line would
    // declare a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), used); it != std::sregex_iterator(); ++it)
      EXPECT_TRUE(keys.count((*it)[1].str())) << entry.path() << " uses " << (*it)[1].str();
  }
}

}  // namespace

namespace {

using namespace Vantor::Casual::SDK;

// A switch of language shows the fixed and the run-time texts again in the new one; a
// language without a table changes nothing.
TEST_F(LocalizationTest, SwitchingTheLanguageShowsEveryTextAgainInTheNewOne) {
  // Russian lacks "gone", to show what happens to a text without a translation, and the German
  // file is not valid JSON, to give a switch that must be refused.
  Files({{"localization_english.json", R"({"tap": "TAP", "best": "BEST: {0}", "gone": "ENGLISH ONLY"})"},
         {"localization_russian.json", R"({"tap": "ЖМИ", "best": "РЕКОРД: {0}"})"},
         {"localization_german.json", "{ broken"}});
  Start("English");
  t->rt.CreateScene("ui", true);
  engine::GameObject* canvas = t->rt.CreateGameObject("Canvas");
  auto make = [&](const char* name, engine::GameObject* parent) {
    engine::GameObject* child = t->rt.CreateGameObject(name);
    child->transform().SetParent(&parent->transform());
    auto* box = child->AddComponent<engine::Text>();
    box->text = std::string("editor ") + name;
    return box;
  };
  engine::Text* tap = make("tap", canvas);
  engine::Text* gone = make("gone", canvas);
  engine::GameObject* panel = t->rt.CreateGameObject("Panel");
  panel->transform().SetParent(&canvas->transform());
  engine::Text* best = make("best", panel);  // deeper down: the canvas's controller takes it
  engine::Text* unknownKey = make("unknown", panel);
  auto* controller = canvas->AddComponent<LocalizationController>();
  // Just the two fixed texts are listed. The other boxes come under this controller through
  // SetText, which looks for one above the box in the hierarchy.
  controller->LocalizationUiEntities = {{"tap", engine::Ref<engine::Text>(tap)},
                                        {"gone", engine::Ref<engine::Text>(gone)}};
  t->Frames(1);
  LocalizationController::SetText(best, "best", {"7"}, "BEST: {0}");
  // The last argument is the pattern for a key the table does not have: "{0} LEFT" with "3" gives
  // "3 LEFT", here and again after the switch.
  LocalizationController::SetText(unknownKey, "no_such_key", {"3"}, "{0} LEFT");
  EXPECT_EQ(tap->text, "TAP");
  EXPECT_EQ(gone->text, "ENGLISH ONLY");
  EXPECT_EQ(best->text, "BEST: 7");
  EXPECT_EQ(unknownKey->text, "3 LEFT");

  EXPECT_TRUE(controller->SwitchLanguage("Russian"));
  EXPECT_EQ(VantorLocalization::CurrentLanguage(), "Russian");
  // The boxes are checked after a frame has run, which gives the controller its chance to write
  // them again. SetText below, in contrast, shows its result at once.
  t->Frames(1);
  EXPECT_EQ(tap->text, "ЖМИ");
  EXPECT_EQ(gone->text, "editor gone") << "a key the language lacks: the editor's text, not the old language's";
  EXPECT_EQ(best->text, "РЕКОРД: 7");
  EXPECT_EQ(unknownKey->text, "3 LEFT");
  LocalizationController::SetText(best, "best", {"9"}, "BEST: {0}");
  EXPECT_EQ(best->text, "РЕКОРД: 9") << "a later value, in the language now shown";

  // A broken table, a language without a table, a name that looks like a path, and an empty name.
  // A refusal has to leave both the current language and the shown texts alone.
  for (const char* refused : {"German", "Klingon", "../english", ""}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(VantorLocalization::SwitchLanguage(refused));
    t->Frames(1);
    EXPECT_EQ(tap->text, "ЖМИ");
    EXPECT_EQ(best->text, "РЕКОРД: 9");
    EXPECT_EQ(VantorLocalization::CurrentLanguage(), "Russian");
  }
  EXPECT_TRUE(t->Logged(LogLevel::Warning, "no loadable table localization_german"));

  // Language names are matched without regard to case.
  EXPECT_TRUE(VantorLocalization::SwitchLanguage("english"));
  t->Frames(1);
  EXPECT_EQ(tap->text, "TAP");
  EXPECT_EQ(gone->text, "ENGLISH ONLY");
  // The box keeps its key and its latest arguments, so the 9 set while Russian was shown returns
  // in the English pattern.
  EXPECT_EQ(best->text, "BEST: 9");

  // A box under no controller is set once, in the language of the moment.
  engine::GameObject* lone = t->rt.CreateGameObject("Lone");
  auto* loneBox = lone->AddComponent<engine::Text>();
  LocalizationController::SetText(loneBox, "best", {"1"}, "BEST: {0}");
  EXPECT_EQ(loneBox->text, "BEST: 1");
}

}  // namespace

namespace {

// Decodes UTF-8, which the input is expected to be, into code points. The lead byte gives the
// length n, and the mask 0x3F >> (n - 1) keeps its payload bits; each following byte adds six
// more. For the bytes D0 96, n is 2, D0 & 1F is 10 hex, and (10 << 6) | 16 gives 416 hex, the
// letter Ж.
std::vector<uint32_t> CodePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    // The size check stops at the end of the string if the last sequence is cut short.
    for (int k = 1; k < n && i + static_cast<size_t>(k) < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(n);
  }
  return out;
}

// Every character of every shipped table draws in the interface's fonts, through their
// fallbacks (Chinese and Japanese from Droid Sans Fallback, Hangul from its own subset):
// no missing-glyph boxes in any language.
TEST(ShippedLocalizationTest, EveryCharacterOfEveryLanguageHasAGlyph) {
  namespace fs = std::filesystem;
  palvo_test::TempDir data{"glyphs"};
  palvo_test::TestRuntime t(palvo_test::OnData(data.path(), PALVO_ASSETS_DIR));
  engine::UiSystem& ui = engine::InstallUi(t.rt);
  // The default interface font and the bold one. Both are tested, since a glyph present in one may
  // be missing in the other.
  std::vector<engine::Font*> fonts{ui.FontFor(nullptr),
                                   ui.FontFor(t.rt.Assets().Load<engine::FontAsset>("fonts/DejaVuSans-Bold"))};
  for (engine::Font* font : fonts) ASSERT_NE(font, nullptr);
  // Set when the Korean table comes up in the loop. Without it the test would also pass with that
  // file gone, as it checks just the files it finds.
  bool korean = false;
  for (const auto& entry : fs::directory_iterator(fs::path(PALVO_ASSETS_DIR) / "localization")) {
    const std::string name = entry.path().stem().string();
    korean |= name == "localization_korean";
    const nlohmann::json table = nlohmann::json::parse(std::ifstream(entry.path()), nullptr, false, true);
    ASSERT_TRUE(table.is_object()) << name;
    // Non-text values would throw in get<std::string>. A space is exempt from the glyph check
    // because it draws nothing.
    for (auto& [key, value] : table.items())
      for (uint32_t cp : CodePoints(value.get<std::string>()))
        for (engine::Font* font : fonts)
          EXPECT_TRUE(cp == ' ' || font->HasGlyph(cp)) << name << " " << key << ": U+" << std::hex << cp;
  }
  EXPECT_TRUE(korean) << "Korean is shipped";
}

}  // namespace
