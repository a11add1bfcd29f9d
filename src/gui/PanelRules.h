#pragma once
// The two ways the GUI shows and hides an animated panel. Every show or hide request
// of the GUI goes through one of them, so a repeated request never restarts an
// animation that is already running and hiding a panel that was never shown does
// nothing.
//
// - Window rule, for panels that rest hidden in "IdleWindow" (settings, error, rate
//   app, level-end windows and their groups): show plays "ShowWindow" unless the
//   panel is in it; hide plays "HideWindow" unless the panel is in "HideWindow" or
//   "IdleWindow".
// - HUD rule, for panels that rest shown in "IdleWindow" (main screen, score and
//   currency groups): show plays "ShowWindow" unless the panel is in "ShowWindow" or
//   "IdleWindow"; hide plays "HideWindow" unless the panel is in it.
//
// A missing animator is a panel the scene does not have: nothing happens.
#include <string_view>

namespace engine {
class Animator;
}

namespace Vantor::Casual::SDK::PanelRules {

inline constexpr const char* SHOW_WINDOW_STATE = "ShowWindow";
inline constexpr const char* IDLE_WINDOW_STATE = "IdleWindow";
inline constexpr const char* HIDE_WINDOW_STATE = "HideWindow";

/// The animator's layer-0 state is `state` (false without an animator).
bool InState(const engine::Animator* animator, std::string_view state);
/// Plays `state` without any check ("direct").
void Play(engine::Animator* animator, const char* state);

void ShowWindow(engine::Animator* animator);
void HideWindow(engine::Animator* animator);
inline void Window(engine::Animator* animator, bool show) { show ? ShowWindow(animator) : HideWindow(animator); }

void ShowHud(engine::Animator* animator);
void HideHud(engine::Animator* animator);
inline void Hud(engine::Animator* animator, bool show) { show ? ShowHud(animator) : HideHud(animator); }

}  // namespace Vantor::Casual::SDK::PanelRules
