#pragma once
// Facts about the device and the installed application, as the game asks for them.
// Each runtime owns one Application (filled from the environment and the command
// line) and installs it with SetCurrent; without one, a process-wide instance with the
// defaults below serves.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

class Application {
 public:
  /// Reads the system language and the data directory from the environment once, here.
  Application();

  // ---- language ----

  /// The device language as a name ("English", "German", "ChineseSimplified", ...,
  /// "Unknown"): the override when one is set, else the environment's.
  const std::string& SystemLanguage() const;
  /// For `--lang`: a language name in any case ("german") or a code ("de",
  /// "pt_BR.UTF-8"). An empty text clears the override. An unrecognised one is refused
  /// with a logged warning and the language stays as it was; returns false then.
  bool SetLanguageOverride(std::string_view nameOrCode);

  /// The language of a POSIX locale string: "de_DE.UTF-8" gives "German"; "C", "POSIX"
  /// and "" give "English"; a language we have no name for gives "Unknown".
  static std::string LanguageFromLocale(std::string_view locale);
  /// The language of the first set of LC_ALL, LC_MESSAGES and LANG (POSIX order);
  /// when none names one ("C" and "POSIX" name none), the first of the platform's
  /// preferred locales (SetPlatformLocales) that is a language we know; else English.
  static std::string LanguageFromEnvironment();
  /// The system's preferred locales, most wanted first ("de_DE", "ja"), as the window
  /// backend reads them (SDL's preferred locales: the phone's language list on a
  /// device). Process-wide; set before runtimes are made, read by their constructors.
  static void SetPlatformLocales(std::vector<std::string> locales);

  // ---- identity and settings ----

  const std::string& ProductName() const { return productName_; }  // = "palvo"
  const std::string& Identifier() const { return identifier_; }    // = "com.vantor.palvo"

  /// Frames per second the loop aims at; -1 (the default) is the platform's own pace.
  int TargetFrameRate() const { return targetFrameRate_; }
  /// Values of 0 or below mean the platform default and read back as -1.
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : -1; }

  /// = ReachableViaLocalAreaNetwork on desktop; tests and the drive protocol set others.
  NetworkReachability InternetReachability() const { return reachability_; }
  void SetInternetReachability(NetworkReachability r) { reachability_ = r; }

  /// True when running as the editor (`--editor`); = false.
  bool IsEditor() const { return editor_; }
  void SetEditor(bool editor) { editor_ = editor; }

  // ---- files ----

  /// Where saved data lives (= DefaultDataDirectory(), or `--data-dir`). The directory
  /// is created on the first call that finds it missing; a failure is logged.
  const std::filesystem::path& PersistentDataPath() const;
  void SetPersistentDataPath(std::filesystem::path dir);
  /// $XDG_DATA_HOME/palvo when XDG_DATA_HOME is an absolute path, else
  /// $HOME/.local/share/palvo (the account's home when HOME is unset). Not created here.
  static std::filesystem::path DefaultDataDirectory();

  // ---- URLs ----

  /// Opens an https URL in the user's browser. Anything else (another scheme, control
  /// characters, spaces, no host) is refused with a logged warning and returns false.
  /// No shell is involved: the opener hook when one is set, else `xdg-open` started
  /// with the URL as its one argument when a display exists, else a logged note.
  bool OpenURL(std::string_view url);
  /// Replaces how accepted URLs are opened (tests record them; a headless run may log
  /// them). An empty function restores the default.
  void SetUrlOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }
  /// Whether OpenURL would accept `url`; when not, `why` (if given) says why.
  static bool IsOpenableUrl(std::string_view url, std::string* why = nullptr);

  // The current runtime's application facts, else the process-wide defaults.
  static Application& Current();
  /// The runtime installs its Application here for its lifetime; nullptr restores the
  /// process-wide one.
  static void SetCurrent(Application* application);

 private:
  static void OpenWithSystem(const std::string& url);

  std::string productName_ = "palvo";
  std::string identifier_ = "com.vantor.palvo";
  std::string environmentLanguage_;  // read at construction
  std::string languageOverride_;     // empty: none
  int targetFrameRate_ = -1;
  NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
  bool editor_ = false;
  std::filesystem::path dataPath_;
  mutable bool dataPathChecked_ = false;
  std::function<void(const std::string&)> opener_;
};

}  // namespace engine
