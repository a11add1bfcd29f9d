/*
 * Plays the part of an ad SDK in process: a slot per ad format moves from idle through loading and
 * ready to playing, driven by a clock and a script taken when the load starts. Calls such as Load
 * and Show change the slot at once but queue their notifications; Update, run at frame start by a
 * module, advances the timers and then delivers the queue. Initialize has to come before Load, and
 * an ad must be ready before Show can play it. The SDK objects and the flag for their module live
 * in the run's statics, shared by SimulatedSdkFor and SimulatedSdks.
 */
#include "ads/SimulatedMediationSdk.h"

#include <utility>

#include "engine/object/Runtime.h"
#include "engine/platform/Log.h"

namespace Vantor::AppSDK::Services::Ads {

namespace {

const char* FormatName(SimAdFormat f) {
  switch (f) {
    case SimAdFormat::Rewarded: return "rewarded";
    case SimAdFormat::Interstitial: return "interstitial";
    case SimAdFormat::Banner: return "banner";
  }
  return "?";
}

// Kept in the run's statics, so both the list and the flag start afresh with a new run.
struct Sdks {
  std::vector<std::shared_ptr<SimulatedMediationSdk>> all;
  bool moduleAdded = false;
};

class SimulatedSdkModule final : public engine::RuntimeModule {
 public:
  explicit SimulatedSdkModule(engine::Runtime& rt) : rt_(rt) {}
  void BeginFrame() override {
    const double now = rt_.GetTime().unscaledTime_;
    // A copy: a notification may make the SDK of another provider. Kept between
    // frames so the copy reuses its room.
    const auto& all = rt_.Statics<Sdks>().all;
    sdks_.assign(all.begin(), all.end());
    for (auto& sdk : sdks_) sdk->Update(now);
    // Drops the extra references but keeps the vector's capacity for the next frame.
    sdks_.clear();
  }

 private:
  engine::Runtime& rt_;
  std::vector<std::shared_ptr<SimulatedMediationSdk>> sdks_;
};

}  // namespace

SimulatedMediationSdk::SimulatedMediationSdk(std::string provider) : provider_(std::move(provider)) {
  // Banners load at once and have no play time.
  defaults_[Index(SimAdFormat::Banner)].loadSeconds = 0;
}

// Reads 0 when no run is current, so calls made outside a run still work.
double SimulatedMediationSdk::Now() const {
  engine::Runtime* rt = engine::Runtime::CurrentOrNull();
  return rt ? rt->GetTime().unscaledTime_ : 0.0;
}

// The queued closures read handlers_ when they run, so a second Initialize also redirects
// notifications already waiting.
void SimulatedMediationSdk::Post(std::function<void()> notification) { posted_.push_back(std::move(notification)); }

void SimulatedMediationSdk::Initialize(std::string appKey, SimSdkHandlers handlers) {
  appKey_ = std::move(appKey);
  handlers_ = std::move(handlers);
  initialized_ = true;
  engine::Log::Info("SimulatedSdk " + provider_ + ": started" + (appKey_.empty() ? " without an app key" : ""));
}

void SimulatedMediationSdk::Load(SimAdFormat format, std::string unit) {
  Slot& s = slots_[Index(format)];
  if (!initialized_ || s.phase != Phase::Idle) return;
  // Recorded after the guard, so ignored requests leave no time here and use up no queued script.
  loadRequests_[Index(format)].push_back(Now());
  auto& queue = scripts_[Index(format)];
  if (!queue.empty()) {
    s.script = queue.front();
    queue.pop_front();
  } else {
    s.script = defaults_[Index(format)];
  }
  s.phase = Phase::Loading;
  s.unit = std::move(unit);
  // With the default script a load at 10 s is due at 10.5 s; the first unpaused Update at or after
  // that settles it.
  s.due = Now() + s.script.loadSeconds;
}

bool SimulatedMediationSdk::IsReady(SimAdFormat format) const {
  return initialized_ && slots_[Index(format)].phase == Phase::Ready;
}

void SimulatedMediationSdk::Show(SimAdFormat format) {
  Slot& s = slots_[Index(format)];
  // Copied because a later Load may overwrite the slot's unit before the notification is
  // delivered.
  const std::string unit = s.unit;
  if (!initialized_ || s.phase != Phase::Ready) {
    engine::Log::Info("SimulatedSdk " + provider_ + ": no " + FormatName(format) + " ad is loaded");
    Post([this, format, unit] {
      if (handlers_.displayFailed) handlers_.displayFailed(format, unit, kSimNotReadyError);
    });
    return;
  }
  // A failed show uses up the ad: the slot goes back to idle, so another Load is needed, and the
  // show is not counted.
  if (s.script.ending == SimEnding::ShowFailure) {
    s.phase = Phase::Idle;
    engine::Log::Info("SimulatedSdk " + provider_ + ": " + FormatName(format) + " ad failed to show");
    Post([this, format, unit] {
      if (handlers_.displayFailed) handlers_.displayFailed(format, unit, kSimShowError);
    });
    return;
  }
  s.phase = Phase::Playing;
  s.due = Now() + s.script.playSeconds;
  s.rewarded = false;
  s.clicked = false;
  ++shows_[Index(format)];
  engine::Log::Info("SimulatedSdk " + provider_ + ": " + FormatName(format) + " ad shows");
  Post([this, format, unit] {
    if (handlers_.displayed) handlers_.displayed(format, unit);
  });
  if (s.script.click) {
    Post([this, format, unit] {
      if (handlers_.clicked) handlers_.clicked(format, unit);
    });
  }
}

// Frees the slot before the closed notification goes out, so a handler for it can call Load
// straight away. The rewarded flag is left as it was and decides the log text.
void SimulatedMediationSdk::Finish(SimAdFormat format) {
  Slot& s = slots_[Index(format)];
  s.phase = Phase::Idle;
  const std::string unit = s.unit;
  engine::Log::Info("SimulatedSdk " + provider_ + ": " + FormatName(format) + " ad closed" +
                    (format == SimAdFormat::Rewarded && !s.rewarded ? " without reward" : ""));
  Post([this, format, unit] {
    if (handlers_.closed) handlers_.closed(format, unit);
  });
}

void SimulatedMediationSdk::Close() {
  if (auto playing = Playing()) Finish(*playing);
}

void SimulatedMediationSdk::ShowBanner() {
  if (!initialized_) return;
  bannerVisible_ = true;
  // The unit is the one from the last accepted banner Load, and stays empty if there was none.
  const std::string unit = slots_[Index(SimAdFormat::Banner)].unit;
  Post([this, unit] {
    if (handlers_.loaded) handlers_.loaded(SimAdFormat::Banner, unit);
  });
}

void SimulatedMediationSdk::HideBanner() { bannerVisible_ = false; }

void SimulatedMediationSdk::OnPause(bool paused) {
  // A repeated pause must not move pausedAt_, or the time already spent in the background would be
  // lost.
  if (paused == paused_) return;
  paused_ = paused;
  const double now = Now();
  if (paused) {
    pausedAt_ = now;
    return;
  }
  // Time in the background does not count towards loads or play.
  for (Slot& s : slots_)
    if (s.phase == Phase::Loading || s.phase == Phase::Playing) s.due += now - pausedAt_;
}

void SimulatedMediationSdk::Script(SimAdFormat format, SimAdScript script) {
  scripts_[Index(format)].push_back(script);
}

void SimulatedMediationSdk::SetDefault(SimAdFormat format, SimAdScript script) { defaults_[Index(format)] = script; }

// Slots are independent, so both full-screen formats can be playing; the rewarded one is then
// reported, and closed, first. Banners are not looked at.
std::optional<SimAdFormat> SimulatedMediationSdk::Playing() const {
  for (SimAdFormat f : {SimAdFormat::Rewarded, SimAdFormat::Interstitial})
    if (slots_[Index(f)].phase == Phase::Playing) return f;
  return std::nullopt;
}

double SimulatedMediationSdk::PlayRemaining() const {
  auto playing = Playing();
  if (!playing) return 0;
  const double left = slots_[Index(*playing)].due - Now();
  return left > 0 ? left : 0;
}

void SimulatedMediationSdk::Update(double now) {
  // A pause holds back the timers alone; notifications already queued are still delivered below.
  if (!paused_) {
    for (SimAdFormat f : {SimAdFormat::Rewarded, SimAdFormat::Interstitial, SimAdFormat::Banner}) {
      Slot& s = slots_[Index(f)];
      if (s.phase == Phase::Loading && now >= s.due) {
        const std::string unit = s.unit;
        if (s.script.load == SimLoad::Fill) {
          s.phase = Phase::Ready;
          Post([this, f, unit] {
            if (handlers_.loaded) handlers_.loaded(f, unit);
          });
        } else {
          s.phase = Phase::Idle;
          const int code = s.script.load == SimLoad::NoFill ? kSimNoFillError : kSimLoadError;
          engine::Log::Info("SimulatedSdk " + provider_ + ": " + FormatName(f) + " load failed, code " +
                            std::to_string(code));
          Post([this, f, unit, code] {
            if (handlers_.loadFailed) handlers_.loadFailed(f, unit, code);
          });
        }
      } else if (s.phase == Phase::Playing && now >= s.due && !s.rewarded) {
        if (f == SimAdFormat::Rewarded && s.script.ending == SimEnding::RewardThenClose) {
          s.rewarded = true;
          const std::string unit = s.unit;
          Post([this, unit] {
            if (handlers_.rewardEarned) handlers_.rewardEarned(unit);
          });
          // Finish comes after the reward is posted, so the adapter hears rewardEarned before
          // closed, both in this same Update.
          if (!waitForClose_) Finish(f);
        } else if (!waitForClose_) {
          Finish(f);
        }
      }
    }
  }
  // Handlers may load or show again; what they post waits for the next frame.
  auto due = std::exchange(posted_, {});
  for (auto& n : due) n();
}

std::shared_ptr<SimulatedMediationSdk> SimulatedSdkFor(engine::Runtime& runtime, const std::string& provider) {
  Sdks& sdks = runtime.Statics<Sdks>();
  for (auto& sdk : sdks.all)
    if (sdk->Provider() == provider) return sdk;
  // Added once per run; a second module would update every SDK twice in a frame.
  if (!sdks.moduleAdded) {
    runtime.AddModule<SimulatedSdkModule>(runtime);
    sdks.moduleAdded = true;
  }
  sdks.all.push_back(std::make_shared<SimulatedMediationSdk>(provider));
  return sdks.all.back();
}

std::vector<std::shared_ptr<SimulatedMediationSdk>> SimulatedSdks(engine::Runtime& runtime) {
  // The list is a copy, but its entries are the same shared SDK objects.
  return runtime.Statics<Sdks>().all;
}

}  // namespace Vantor::AppSDK::Services::Ads
