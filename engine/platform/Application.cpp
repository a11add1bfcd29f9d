#include "engine/platform/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "engine/platform/Log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {

Application* g_currentApplication = nullptr;

// ISO 639 codes to the language names the game's localization files are named after.
constexpr std::pair<std::string_view, std::string_view> kLanguageCodes[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},        {"eu", "Basque"},     {"be", "Belarusian"},
    {"bg", "Bulgarian"},  {"ca", "Catalan"},       {"cs", "Czech"},      {"da", "Danish"},
    {"nl", "Dutch"},      {"en", "English"},       {"et", "Estonian"},   {"fo", "Faroese"},
    {"fi", "Finnish"},    {"fr", "French"},        {"de", "German"},     {"el", "Greek"},
    {"he", "Hebrew"},     {"iw", "Hebrew"},        {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"},    {"it", "Italian"},    {"ja", "Japanese"},
    {"ko", "Korean"},     {"lv", "Latvian"},       {"lt", "Lithuanian"}, {"no", "Norwegian"},
    {"nb", "Norwegian"},  {"nn", "Norwegian"},     {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ro", "Romanian"},   {"ru", "Russian"},       {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"},
    {"sk", "Slovak"},     {"sl", "Slovenian"},     {"es", "Spanish"},    {"sv", "Swedish"},
    {"th", "Thai"},       {"tr", "Turkish"},       {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
};

// Every name SystemLanguage can answer, for overrides given by name.
constexpr std::string_view kLanguageNames[] = {
    "Afrikaans", "Arabic",   "Basque",    "Belarusian", "Bulgarian",  "Catalan",
    "Chinese",   "Czech",    "Danish",    "Dutch",      "English",    "Estonian",
    "Faroese",   "Finnish",  "French",    "German",     "Greek",      "Hebrew",
    "Hungarian", "Icelandic", "Indonesian", "Italian",  "Japanese",   "Korean",
    "Latvian",   "Lithuanian", "Norwegian", "Polish",   "Portuguese", "Romanian",
    "Russian",   "SerboCroatian", "Slovak", "Slovenian", "Spanish",   "Swedish",
    "Thai",      "Turkish",  "Ukrainian", "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Unknown",
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && Lower(a) == Lower(b);
}

const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// A URL as it can be shown in a log line: control bytes written as \xNN.
std::string Printable(std::string_view url) {
  std::string out;
  for (char ch : url.substr(0, 200)) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {
      out += fmt::format("\\x{:02x}", c);
    } else {
      out += ch;
    }
  }
  if (url.size() > 200) out += "...";
  return out;
}

// Whether there is a system to hand a URL to: a desktop session, or the browser.
bool CanOpenWithSystem() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return Env("DISPLAY") || Env("WAYLAND_DISPLAY");
#endif
}

}  // namespace

Application::Application()
    : environmentLanguage_(LanguageFromEnvironment()), dataPath_(DefaultDataDirectory()) {}

// ---- language ----

std::string Application::LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; BCP 47 style "pt-BR" is read the same way.
  if (const size_t at = locale.find('@'); at != std::string_view::npos) locale = locale.substr(0, at);
  if (const size_t dot = locale.find('.'); dot != std::string_view::npos) locale = locale.substr(0, dot);
  if (locale.empty() || locale == "C" || locale == "POSIX") return "English";

  const size_t sep = locale.find_first_of("_-");
  const std::string language = Lower(locale.substr(0, sep));
  const std::string rest = sep == std::string_view::npos ? "" : Lower(locale.substr(sep + 1));

  if (language == "zh") {
    // The script decides, else the territory: mainland and Singapore write simplified.
    if (rest.find("hans") != std::string::npos) return "ChineseSimplified";
    if (rest.find("hant") != std::string::npos) return "ChineseTraditional";
    if (rest == "cn" || rest == "sg") return "ChineseSimplified";
    if (rest == "tw" || rest == "hk" || rest == "mo") return "ChineseTraditional";
    return "Chinese";
  }
  for (const auto& [code, name] : kLanguageCodes) {
    if (language == code) return std::string(name);
  }
  return "Unknown";
}

namespace {
std::vector<std::string>& PlatformLocales() {
  static std::vector<std::string> locales;
  return locales;
}
}  // namespace

void Application::SetPlatformLocales(std::vector<std::string> locales) { PlatformLocales() = std::move(locales); }

std::string Application::LanguageFromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = Env(var);
    if (!v) continue;
    const std::string_view value(v);
    // "C" and "POSIX" (with or without a codeset) say no language was chosen.
    const std::string_view bare = value.substr(0, value.find('.'));
    if (bare == "C" || bare == "POSIX") break;
    return LanguageFromLocale(v);
  }
  for (const std::string& locale : PlatformLocales()) {
    std::string name = LanguageFromLocale(locale);
    if (name != "Unknown") return name;
  }
  return "English";
}

const std::string& Application::SystemLanguage() const {
  return languageOverride_.empty() ? environmentLanguage_ : languageOverride_;
}

bool Application::SetLanguageOverride(std::string_view nameOrCode) {
  if (nameOrCode.empty()) {
    languageOverride_.clear();
    return true;
  }
  for (std::string_view name : kLanguageNames) {
    if (EqualsIgnoreCase(nameOrCode, name)) {
      languageOverride_ = std::string(name);
      return true;
    }
  }
  // Not a name: a code or locale, as long as it is a language we know.
  std::string fromCode = LanguageFromLocale(nameOrCode);
  if (fromCode == "Unknown" || !std::isalpha(static_cast<unsigned char>(nameOrCode[0]))) {
    Log::Warning(fmt::format(
        "Application: unknown language '{}' (give a name such as German or a code such as "
        "de); keeping {}",
        Printable(nameOrCode), SystemLanguage()));
    return false;
  }
  languageOverride_ = std::move(fromCode);
  return true;
}

// ---- files ----

fs::path Application::DefaultDataDirectory() {
#ifdef __EMSCRIPTEN__
  // The page mounts its lasting storage (IndexedDB) here before the program starts.
  return fs::path("/data");
#else
  // The XDG rules: a relative XDG_DATA_HOME is invalid and ignored.
  if (const char* xdg = Env("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / "palvo";
  }
  if (const char* home = Env("HOME")) return fs::path(home) / ".local" / "share" / "palvo";
  std::array<char, 4096> buffer{};
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir) {
    return fs::path(found->pw_dir) / ".local" / "share" / "palvo";
  }
  return fs::path("palvo-data");  // no home at all: beside wherever we were started
#endif
}

fs::path Application::ProgramDirectory() {
#ifdef __EMSCRIPTEN__
  return {};
#else
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
#endif
}

const fs::path& Application::PersistentDataPath() const {
  if (!dataPathChecked_) {
    dataPathChecked_ = true;
    std::error_code ec;
    if (!fs::is_directory(dataPath_, ec)) {
      fs::create_directories(dataPath_, ec);
      if (ec) {
        Log::Error(fmt::format("Application: cannot create the data directory '{}': {}",
                               dataPath_.string(), ec.message()));
      }
    }
  }
  return dataPath_;
}

void Application::SetPersistentDataPath(fs::path dir) {
  dataPath_ = std::move(dir);
  dataPathChecked_ = false;
}

// ---- URLs ----

bool Application::IsOpenableUrl(std::string_view url, std::string* why) {
  auto refuse = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (url.empty()) return refuse("it is empty");
  if (url.size() > 8192) return refuse("it is too long");
  for (size_t i = 0; i < url.size(); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (c <= 0x20 || c == 0x7f) return refuse("it contains a space or a control character");
    // U+0080..U+009F, the C1 controls, in UTF-8.
    if (c == 0xc2 && i + 1 < url.size()) {
      const auto next = static_cast<unsigned char>(url[i + 1]);
      if (next >= 0x80 && next <= 0x9f) return refuse("it contains a control character");
    }
  }
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || !EqualsIgnoreCase(url.substr(0, colon), "https")) {
    return refuse("only https URLs are opened");
  }
  std::string_view rest = url.substr(colon + 1);
  if (!rest.starts_with("//")) return refuse("it has no host");
  rest.remove_prefix(2);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  if (authority.empty() || authority.front() == ':') return refuse("it has no host");
  return true;
}

bool Application::OpenURL(std::string_view url) {
  std::string why;
  if (!IsOpenableUrl(url, &why)) {
    Log::Warning(fmt::format("Application: refused to open URL '{}': {}", Printable(url), why));
    return false;
  }
  const std::string text(url);
  if (opener_) {
    opener_(text);
  } else if (CanOpenWithSystem()) {
    OpenWithSystem(text);
  } else {
    Log::Info(fmt::format("Application: no display to open '{}' on", text));
  }
  return true;
}

#ifdef __EMSCRIPTEN__
// In a page the browser opens it, in a new tab that gets no handle back to the game.
// The URL passed the checks above and goes over as a string, never as script.
EM_JS(void, palvo_open_url, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

void Application::OpenWithSystem(const std::string& url) { palvo_open_url(url.c_str()); }
#else
void Application::OpenWithSystem(const std::string& url) {
  // posix_spawn is fork+exec without the shell: the URL reaches xdg-open as one argv
  // entry, never parsed. Its stdin and stdout go to /dev/null so it cannot read or
  // write the drive protocol's streams.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Log::Warning(fmt::format("Application: cannot start xdg-open for '{}': {}", url, std::strerror(rc)));
    return;
  }
  // xdg-open may live as long as the browser it starts; reap it off the main thread so
  // it leaves no zombie and the frame never waits for it.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}
#endif

// ---- current ----

Application& Application::Current() {
  if (g_currentApplication) return *g_currentApplication;
  static Application process;
  return process;
}

void Application::SetCurrent(Application* application) { g_currentApplication = application; }

}  // namespace engine
