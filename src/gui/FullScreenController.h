#pragma once
// Two full-screen overlays: a black screen that fades in and out (to cover a change of
// what is on screen) and a white blink. Both are animators; this controller sets their
// playback speed and starts the right state, and reports the moment the black screen
// is fully shown through FullScreenOnShown, whose run-time listeners are called once
// and then removed (add one anew for every Show). Scene events call Show, Hide and Blink.
//
// A Show asked while the black screen fades out is kept and played as soon as the
// fade-out ends, so the caller's FullScreenOnShown listener is not left waiting.
#include "core/GenericMBSingletone.h"
#include "engine/anim/Animator.h"
#include "engine/events/Event.h"
#include "engine/object/Ref.h"

namespace Vantor::Casual::SDK {

class BlackScreenData;

class FullScreenController : public Vantor::AppSDK::Core::GenericMBSingletone<FullScreenController> {
 public:
  static constexpr const char* BLACK_SCREEN_IDLE_STATE = "BlackScreen_Idle";
  static constexpr const char* BLACK_SCREEN_SHOW_STATE = "BlackScreen_Show";
  static constexpr const char* BLACK_SCREEN_HIDE_STATE = "BlackScreen_Hide";
  static constexpr const char* WHITE_BLINK_SHOW_STATE = "WhiteBlink_Show";

  static void Describe(engine::TypeBuilder<FullScreenController>& t);

  /// Fades the black screen in, from idle only; during a fade-out the request waits
  /// for its end. Already showing or shown: only the speed is set.
  void Show();
  /// Fades it out unless it is idle or already fading out; drops a waiting Show.
  void Hide();
  /// Plays the white flash; a blink restarts a running one.
  void Blink();
  /// Raises FullScreenOnShown and removes its run-time listeners.
  void InvokeOnShown();
  /// Plays a waiting Show once the fade-out has ended.
  void Update() override;

  float FullScreenSpeed = 1;  // = 1
  float BlinkSpeed = 1;       // = 1
  engine::Ref<Vantor::Casual::SDK::BlackScreenData> BlackScreenData;
  engine::Event<> FullScreenOnShown;
  engine::Ref<engine::Animator> BlinkAnimator;

  /// A Show waits for the fade-out to end.
  bool ShowPending() const { return _showPending; }

 private:
  engine::Animator* BlackAnimator() const;
  bool _showPending = false;
};

}  // namespace Vantor::Casual::SDK
