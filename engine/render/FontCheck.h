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

/// Where a font's outlines are, as stb_truetype found them (stbtt_fontinfo's loca, glyf,
/// indexToLocFormat and numGlyphs) in a font that passed CheckFontTables.
struct GlyphOutlines {
  size_t loca = 0, glyf = 0;  // table offsets in the file
  bool longOffsets = false;   // 'loca' holds 32-bit offsets
  uint32_t glyphs = 0;
};

/// stb reads a glyph's outline without checking it when it rasterises the glyph:
/// checks, the way stb reads them, a simple glyph's contour ends (each after the one
/// before), instructions, flags with their repeats and coordinates, and a composite
/// glyph's component records and the glyphs they name, all inside their 'loca' ranges,
/// nested at most 16 deep and adding up to at most 65535 points. Checking a glyph reads
/// only the glyph and its components, so it is done when a glyph is first drawn, not
/// for all of a 4 MB font when it opens. Empty when sound, else what is wrong.
std::string CheckGlyphOutline(const std::vector<uint8_t>& d, const GlyphOutlines& tables, uint32_t glyph);

/// stb reads kerning (stbtt_GetGlyphKernAdvance) for every pair of glyphs laid out, from
/// 'GPOS' when the font has one, else from the first subtable of 'kern', by offsets and
/// counts it never compares with the table's length: checks every path it can take —
/// the kern pairs it searches, GPOS's lookup list, each pair adjustment lookup's subtables
/// (formats 1 and 2), their coverage and class definition tables (formats 1 and 2), pair
/// sets and class records — inside the table. For a font that passed CheckFontTables;
/// `start` is the font's offset in `d`. Empty when sound (or without kerning), else what
/// is wrong: the table, the field and its byte offset in the table.
std::string CheckKerning(const std::vector<uint8_t>& d, size_t start);

}  // namespace engine
