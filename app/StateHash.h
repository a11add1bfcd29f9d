#pragma once
// A 64-bit fingerprint of a run's game state, so two runs that should have played the
// same can be compared frame by frame (--record / --replay). It covers what play
// changes: every live object's name, active flag and local pose; the game manager's
// values (level, economy, skins, state flags, and every reflected field); the clock's
// scaled time and frame count; and the whole saved-progress store. Floats go in by
// their bits (with -0 as 0 and one NaN), so the hash tells apart runs that differ in
// the last bit, and equal runs give equal hashes on any build of the same code.
#include <cstdint>
#include <string>

namespace engine {
class Runtime;
}

namespace palvo {

uint64_t HashGameState(engine::Runtime& runtime);
/// Sixteen lower-case hex digits.
std::string HashText(uint64_t hash);

}  // namespace palvo
