#pragma once
// The checks a font file from outside passes before stb_truetype reads it: stb trusts
// every offset and count it finds, so what it would read out of bounds is refused here.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// stb_truetype reads wherever the font's table directory points: checks that every
/// table lies inside the file and that the ones it reads at fixed offsets are long
/// enough. `start` is the font's offset in `d`. Empty when the font is sound, else
/// what is wrong.
std::string CheckFontTables(const std::vector<uint8_t>& d, size_t start);

}  // namespace engine
