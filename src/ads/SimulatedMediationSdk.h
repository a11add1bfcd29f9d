#pragma once
// A stand-in for an ad mediation SDK, in process. No vendor SDK is linked into this
// build; the provider adapters (AppLovinMaxManager, IronSourceAdsManager,
// MopubAdsManager) talk to this instead, through the same shape of calls a real SDK
// offers: start with an app key, load an ad unit, ask whether it is ready, show it,
// and notifications delivered to the handlers the adapter registered.
//
// What each ad does is scripted per run: fill or no fill, a load error, a show
// failure, reward then close, close without reward, and how long loading and playing
// take. Script(format, ...) queues the next ads of a format; when the queue is empty
// the format's default plays (fill after 0.5 s, 2 s of play, reward then close).
//
// Notifications never arrive inside the call that caused them: they are queued and
// delivered by Update at the start of a frame, on the main thread, as an SDK posts its
// callbacks to the main thread. Time is the run's unscaled clock.
//
// In a window (`--editor`) an ad can wait for a person to close it
// (SetWaitForClose): the reward still comes when the play time is over, and closing
// early closes without one. The fake ad canvases show Playing() and call Close().
//
// The app key is kept for the session and never logged or shown.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace Vantor::AppSDK::Services::Ads {

enum class SimAdFormat { Rewarded = 0, Interstitial = 1, Banner = 2 };
enum class SimLoad { Fill, NoFill, Error };
enum class SimEnding { RewardThenClose, CloseWithoutReward, ShowFailure };

/// Error codes the notifications carry, as SDKs number theirs.
constexpr int kSimNoFillError = 204;
constexpr int kSimLoadError = -1;
constexpr int kSimShowError = -2;
constexpr int kSimNotReadyError = -3;

struct SimAdScript {
  SimLoad load = SimLoad::Fill;          // = fill
  double loadSeconds = 0.5;              // = 0.5 s until loaded (or failed)
  SimEnding ending = SimEnding::RewardThenClose;
  double playSeconds = 2;                // = 2 s on screen; a rewarded ad rewards at the end
  bool click = false;                    // = false: the viewer taps the ad once it shows
};

/// The notifications an adapter registers. `unit` is the ad unit the ad was loaded for.
struct SimSdkHandlers {
  std::function<void(SimAdFormat, const std::string& unit)> loaded;
  std::function<void(SimAdFormat, const std::string& unit, int errorCode)> loadFailed;
  std::function<void(SimAdFormat, const std::string& unit)> displayed;
  std::function<void(SimAdFormat, const std::string& unit, int errorCode)> displayFailed;
  std::function<void(SimAdFormat, const std::string& unit)> clicked;
  std::function<void(const std::string& unit)> rewardEarned;
  std::function<void(SimAdFormat, const std::string& unit)> closed;
};

class SimulatedMediationSdk {
 public:
  /// `provider` names the SDK in log lines and on the fake ad canvases.
  explicit SimulatedMediationSdk(std::string provider);

  const std::string& Provider() const { return provider_; }

  /// Starts the SDK: the handlers are called from now on. A second call replaces them.
  void Initialize(std::string appKey, SimSdkHandlers handlers);
  bool IsInitialized() const { return initialized_; }
  bool HasAppKey() const { return !appKey_.empty(); }

  /// Loads the next ad of `format` for `unit`. Ignored before Initialize, while one is
  /// already loading or loaded, or while this format is on screen.
  void Load(SimAdFormat format, std::string unit);
  bool IsReady(SimAdFormat format) const;
  /// Shows the loaded ad of `format`; without one, displayFailed(kSimNotReadyError).
  void Show(SimAdFormat format);
  /// The person closes what plays now (the fake canvas's button).
  void Close();
  void ShowBanner();
  void HideBanner();
  bool BannerVisible() const { return bannerVisible_; }
  /// The application went to the background (true) or came back; nothing plays on
  /// while paused.
  void OnPause(bool paused);
  bool Paused() const { return paused_; }

  // ---- scripting and read-outs ----
  void Script(SimAdFormat format, SimAdScript script);
  void SetDefault(SimAdFormat format, SimAdScript script);
  SimAdScript& Default(SimAdFormat format) { return defaults_[Index(format)]; }
  /// Ads stay until Close() (true) or close themselves at their end (false, = default).
  void SetWaitForClose(bool wait) { waitForClose_ = wait; }
  /// The format on screen now, if any.
  std::optional<SimAdFormat> Playing() const;
  /// Seconds of play left (0 once the reward is due).
  double PlayRemaining() const;
  /// Unscaled times at which loads of `format` were asked for.
  const std::vector<double>& LoadRequests(SimAdFormat format) const { return loadRequests_[Index(format)]; }
  int Shows(SimAdFormat format) const { return shows_[Index(format)]; }

  /// Delivers what is due at unscaled time `now`.
  void Update(double now);

 private:
  enum class Phase { Idle, Loading, Ready, Playing };
  struct Slot {
    Phase phase = Phase::Idle;
    std::string unit;
    SimAdScript script;
    double due = 0;        // loading: when it ends; playing: when play time is over
    bool rewarded = false; // playing: the reward has been given
    bool clicked = false;
  };
  static size_t Index(SimAdFormat f) { return static_cast<size_t>(f); }
  double Now() const;
  void Post(std::function<void()> notification);
  void Finish(SimAdFormat format);

  std::string provider_;
  std::string appKey_;
  SimSdkHandlers handlers_;
  bool initialized_ = false;
  bool waitForClose_ = false;
  bool bannerVisible_ = false;
  bool paused_ = false;
  double pausedAt_ = 0;
  Slot slots_[3];
  std::deque<SimAdScript> scripts_[3];
  SimAdScript defaults_[3];
  std::vector<double> loadRequests_[3];
  int shows_[3] = {0, 0, 0};
  std::vector<std::function<void()>> posted_;
};

/// One SDK per provider for the run, advanced at the start of every frame by a
/// module added on first use. `provider` is "AppLovin MAX", "ironSource" or "MoPub".
std::shared_ptr<SimulatedMediationSdk> SimulatedSdkFor(engine::Runtime& runtime, const std::string& provider);
/// Every SDK made for the run so far.
std::vector<std::shared_ptr<SimulatedMediationSdk>> SimulatedSdks(engine::Runtime& runtime);

}  // namespace Vantor::AppSDK::Services::Ads
