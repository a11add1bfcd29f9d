/*
 * Tests Application: how locale strings become language names, how the language is chosen from
 * override, environment and platform locales, where the data directory lies, and which URLs are
 * opened and how. The fixture installs its own Log as the current one, so tests find expected
 * messages through log_.Memory(). Environment changes go through ScopedAppEnv, which undoes them
 * when the test body ends. Platform locales and the current Application are set through static
 * functions, so tests that change them must reset them by hand.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back after it.
class ScopedAppEnv {
 public:
  ~ScopedAppEnv() {
    // A saved nullopt means the variable did not exist before, so it is removed instead of being
    // left behind as an empty string.
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  void Set(const std::string& name, const char* value) {
    // Only the first Set of a name saves the old value; a second one would otherwise record the
    // test's own value as the original. The text is copied because setenv may invalidate the
    // pointer from getenv.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) setenv(name.c_str(), value, 1);
    else unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the console minimum changes. Memory() must still hold info, warning and error messages,
    // because the tests search for them there.
    log_.Console().SetMinimum(LogLevel::Exception);
    Log::SetCurrent(&log_);
  }
  // log_ is destroyed with the fixture, so the current pointer has to be cleared first.
  void TearDown() override { Log::SetCurrent(nullptr); }
  Log log_;
};

TEST_F(ApplicationTest, LocaleStringsGiveLanguageNames) {
  // Covers both separators, either letter case, and codeset or @modifier suffixes. For Chinese the
  // region or script decides: CN gives simplified, TW or Hant traditional, and a bare zh plain
  // Chinese. C and POSIX count as English, while a code without a name, such as eo, gives Unknown.
  const std::pair<const char*, const char*> cases[] = {
      {"en_US.UTF-8", "English"},   {"de_DE.UTF-8", "German"},    {"fr_CA", "French"},
      {"es_ES@euro", "Spanish"},    {"pt_BR.UTF-8", "Portuguese"}, {"pt-PT", "Portuguese"},
      {"it_IT.ISO-8859-1", "Italian"}, {"ja_JP.eucJP", "Japanese"}, {"ko_KR.UTF-8", "Korean"},
      {"ru_RU.KOI8-R", "Russian"},  {"tr_TR.UTF-8", "Turkish"},   {"pl_PL", "Polish"},
      {"uk_UA.UTF-8", "Ukrainian"}, {"nb_NO.UTF-8", "Norwegian"}, {"sr_RS@latin", "SerboCroatian"},
      {"he_IL", "Hebrew"},          {"iw_IL", "Hebrew"},          {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_TW.Big5", "ChineseTraditional"}, {"zh_Hant_HK", "ChineseTraditional"},
      {"zh", "Chinese"},            {"DE_de", "German"},          {"de", "German"},
      {"C", "English"},             {"POSIX", "English"},         {"C.UTF-8", "English"},
      {"", "English"},              {"xx_XX.UTF-8", "Unknown"},   {"eo", "Unknown"},
  };
  for (const auto& [locale, name] : cases) {
    EXPECT_EQ(Application::LanguageFromLocale(locale), name) << "locale '" << locale << "'";
  }
}

TEST_F(ApplicationTest, TheEnvironmentIsReadInPosixOrder) {
  ScopedAppEnv env;
  // All three variables are cleared first so the locale of the machine running the test cannot
  // leak in. They are then set from lowest to highest priority, LANG, LC_MESSAGES, LC_ALL, so each
  // step has to win over the one before.
  env.Set("LC_ALL", nullptr);
  env.Set("LC_MESSAGES", nullptr);
  env.Set("LANG", nullptr);
  EXPECT_EQ(Application().SystemLanguage(), "English");
  env.Set("LANG", "de_DE.UTF-8");
  EXPECT_EQ(Application().SystemLanguage(), "German");
  env.Set("LC_MESSAGES", "fr_FR.UTF-8");
  EXPECT_EQ(Application().SystemLanguage(), "French");
  env.Set("LC_ALL", "");  // set but empty counts as unset
  EXPECT_EQ(Application().SystemLanguage(), "French");
  env.Set("LC_ALL", "ru_RU.UTF-8");
  EXPECT_EQ(Application().SystemLanguage(), "Russian");
}

TEST_F(ApplicationTest, ThePlatformsPreferredLocalesCountWhenTheEnvironmentNamesNoLanguage) {
  ScopedAppEnv env;
  env.Set("LC_ALL", nullptr);
  env.Set("LC_MESSAGES", nullptr);
  env.Set("LANG", "C.UTF-8");
  // C.UTF-8 names no language, so this list is consulted in order: eo has no name and is skipped,
  // ja_JP matches, and de is not used.
  Application::SetPlatformLocales({"eo", "ja_JP", "de"});
  EXPECT_EQ(Application().SystemLanguage(), "Japanese") << "the first one we have a name for";
  env.Set("LANG", "ko_KR.UTF-8");
  EXPECT_EQ(Application().SystemLanguage(), "Korean") << "a chosen locale comes first";
  // The list outlives any single Application, so it is emptied here; with LANG at C as well, the
  // result falls back to English.
  Application::SetPlatformLocales({});
  env.Set("LANG", "C");
  EXPECT_EQ(Application().SystemLanguage(), "English");
}

TEST_F(ApplicationTest, TheLanguageOverrideTakesANameOrACode) {
  ScopedAppEnv env;
  // The environment says English, so each different language below can only come from the
  // override. Names match in any letter case but are reported in their standard spelling.
  env.Set("LC_ALL", "en_GB.UTF-8");
  Application app;
  EXPECT_TRUE(app.SetLanguageOverride("german"));
  EXPECT_EQ(app.SystemLanguage(), "German");
  EXPECT_TRUE(app.SetLanguageOverride("ChineseSimplified"));
  EXPECT_EQ(app.SystemLanguage(), "ChineseSimplified");
  EXPECT_TRUE(app.SetLanguageOverride("ja"));
  EXPECT_EQ(app.SystemLanguage(), "Japanese");
  EXPECT_TRUE(app.SetLanguageOverride("pt_BR.UTF-8"));
  EXPECT_EQ(app.SystemLanguage(), "Portuguese");

  // A rejected override returns false, logs the value in quotes and leaves the previous override,
  // Portuguese, in force.
  for (const char* bad : {"Klingon", "xx", "--", "9"}) {
    EXPECT_FALSE(app.SetLanguageOverride(bad)) << bad;
    EXPECT_EQ(app.SystemLanguage(), "Portuguese");
    EXPECT_TRUE(log_.Memory().Contains(LogLevel::Warning, std::string("'") + bad + "'"));
  }
  // This drops the override, so the language comes from LC_ALL again and en_GB gives English.
  EXPECT_TRUE(app.SetLanguageOverride(""));
  EXPECT_EQ(app.SystemLanguage(), "English");
}

TEST_F(ApplicationTest, DefaultsAndSettings) {
  Application app;
  EXPECT_EQ(app.ProductName(), "palvo");
  EXPECT_EQ(app.Identifier(), "com.vantor.palvo");
  EXPECT_EQ(app.TargetFrameRate(), -1);
  app.SetTargetFrameRate(30);
  EXPECT_EQ(app.TargetFrameRate(), 30);
  // Zero brings back the default of -1 instead of being stored or leaving 30 in place.
  app.SetTargetFrameRate(0);
  EXPECT_EQ(app.TargetFrameRate(), -1);
  EXPECT_EQ(app.InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  app.SetInternetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(app.InternetReachability(), NetworkReachability::NotReachable);
  EXPECT_FALSE(app.IsEditor());
  app.SetEditor(true);
  EXPECT_TRUE(app.IsEditor());

  Application::SetCurrent(&app);
  EXPECT_EQ(&Application::Current(), &app);
  // app is a local, so it must not stay current after the test. Current() returns a reference and
  // still has to yield an Application, just not this one.
  Application::SetCurrent(nullptr);
  EXPECT_NE(&Application::Current(), &app);
}

TEST_F(ApplicationTest, TheDataDirectoryFollowsXdgAndIsCreatedOnDemand) {
  ScopedAppEnv env;
  env.Set("XDG_DATA_HOME", "/data/home");
  env.Set("HOME", "/home/player");
  EXPECT_EQ(Application::DefaultDataDirectory(), fs::path("/data/home/palvo"));
  env.Set("XDG_DATA_HOME", "relative/dir");  // not absolute: ignored
  EXPECT_EQ(Application::DefaultDataDirectory(), fs::path("/home/player/.local/share/palvo"));
  env.Set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(Application::DefaultDataDirectory(), fs::path("/home/player/.local/share/palvo"));

  // mkdtemp replaces the X characters in place, so it needs a writable buffer; afterwards tmpl
  // holds the real directory name.
  std::string tmpl = (fs::temp_directory_path() / "palvo-app-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path root = tmpl;
  env.Set("XDG_DATA_HOME", root.c_str());
  Application app;
  // Constructing an Application creates nothing on disk; the first PersistentDataPath() call makes
  // the directory, including missing parents as with given/dir below.
  EXPECT_FALSE(fs::exists(root / "palvo"));
  EXPECT_EQ(app.PersistentDataPath(), root / "palvo");
  EXPECT_TRUE(fs::is_directory(root / "palvo"));

  app.SetPersistentDataPath(root / "given" / "dir");
  EXPECT_EQ(app.PersistentDataPath(), root / "given" / "dir");
  EXPECT_TRUE(fs::is_directory(root / "given" / "dir"));

  // A regular file where a parent directory is needed makes creation fail. The call must then log
  // an error naming the path rather than throw.
  std::ofstream(root / "file") << "x";
  app.SetPersistentDataPath(root / "file" / "sub");
  app.PersistentDataPath();
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Error, (root / "file" / "sub").string()));
  fs::remove_all(root);
}

TEST_F(ApplicationTest, OnlyHttpsUrlsAreOpened) {
  Application app;
  std::vector<std::string> opened;
  // Replacing the opener keeps the test from launching anything and records exactly what would
  // have been passed on.
  app.SetUrlOpener([&](const std::string& url) { opened.push_back(url); });

  // Refused are other schemes, a missing "//", an empty host even when a user name is given, and
  // whitespace or control characters anywhere, including the two-byte UTF-8 form of U+0085.
  const char* refused[] = {
      "http://example.com",        "javascript:alert(1)",       "file:///etc/passwd",
      "ftp://example.com/x",       "data:text/html,hi",         "example.com",
      "",                          "https:example.com",         "https://",
      "https:///path",             "https://user@/x",           "https://exa mple.com",
      "https://example.com/\n-x",  "https://example.com/\t",    "https://example.com/\x7f",
      "https://example.com/\xc2\x85", " https://example.com",   "httpsx://example.com",
  };
  for (const char* url : refused) {
    // Cleared for each URL, so a warning from an earlier one cannot satisfy the check.
    log_.Memory().Clear();
    EXPECT_FALSE(app.OpenURL(url)) << url;
    EXPECT_TRUE(log_.Memory().Contains(LogLevel::Warning, "refused to open URL")) << url;
  }
  EXPECT_TRUE(opened.empty());

  const std::vector<std::string> accepted = {
      "https://example.com",
      "HTTPS://Example.com/Path?q=1&r=two#frag",
      "https://play.example.com/store/apps/details?id=com.vantor.palvo",
      "https://例え.jp/パス",
      "https://user@host.example:8443/a;b$(touch%20x)",
  };
  for (const std::string& url : accepted) EXPECT_TRUE(app.OpenURL(url)) << url;
  EXPECT_EQ(opened, accepted);
}

TEST_F(ApplicationTest, WithoutADisplayTheUrlIsOnlyLogged) {
  ScopedAppEnv env;
  // No opener is set here, so the built-in one runs. With both display variables gone, an accepted
  // URL still returns true but is only logged.
  env.Set("DISPLAY", nullptr);
  env.Set("WAYLAND_DISPLAY", nullptr);
  Application app;
  EXPECT_TRUE(app.OpenURL("https://example.com/x"));
  EXPECT_TRUE(log_.Memory().Contains(LogLevel::Info, "no display"));
}

// The real opener, with a stand-in xdg-open first on PATH that writes down its
// arguments: the URL must arrive as one argument, untouched by any shell.
TEST_F(ApplicationTest, WithADisplayXdgOpenGetsTheUrlAsOneArgument) {
  std::string tmpl = (fs::temp_directory_path() / "palvo-open-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  const fs::path record = dir / "args";
  {
    // The inner scope closes the stream, so the script is completely written and no longer open
    // for writing when it is run.
    std::ofstream script(dir / "xdg-open");
    // The record is written under a temporary name and then renamed, so the polling loop below
    // cannot see a half-written file.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$PALVO_TEST_RECORD.tmp\"\n"
              "mv \"$PALVO_TEST_RECORD.tmp\" \"$PALVO_TEST_RECORD\"\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  ScopedAppEnv env;
  env.Set("DISPLAY", ":0");
  env.Set("PALVO_TEST_RECORD", record.c_str());
  const char* path = std::getenv("PATH");
  // The directory goes first so its xdg-open hides a real one; the old PATH stays because the
  // script needs mv.
  env.Set("PATH", (dir.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str());

  Application app;
  const std::string url = "https://example.com/a;b$(touch%20" + (dir / "pwned").string() + ")&c=`id`";
  ASSERT_TRUE(app.OpenURL(url));
  // The script runs on its own time, so the test polls for up to ten seconds. On a timeout args
  // stays empty and the comparison below fails.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(record);
  const std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The first line is the argument count and the second the first argument, so splitting or
  // expanding the URL would change one of them.
  EXPECT_EQ(args, "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
