#pragma once
// For the built-in player (autoplay) and tests: the button a player presses to get on
// through a reward window that is up (the daily rewards, the ads chests, the prize
// machine) without watching an ad: the plain daily claim, then its close; the chests'
// continue or skip once shown; a closed prize box while a key is left, then the prize
// machine's tap-to-continue or skip. nullptr while no reward window waits for a press
// (also while a window is still on its way in, or its way-out button not yet shown).
namespace engine {
class Button;
}

namespace Vantor::Casual::SDK {

engine::Button* RewardsWindowButton();

}  // namespace Vantor::Casual::SDK
