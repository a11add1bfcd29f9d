#include "engine/render/FontCheck.h"

#include <fmt/format.h>

namespace engine {

namespace {
uint32_t Be32(const std::vector<uint8_t>& d, size_t at) {
  return (uint32_t{d[at]} << 24) | (uint32_t{d[at + 1]} << 16) | (uint32_t{d[at + 2]} << 8) | d[at + 3];
}
uint16_t Be16(const std::vector<uint8_t>& d, size_t at) { return static_cast<uint16_t>((d[at] << 8) | d[at + 1]); }

// stb looks a character up in the map it chose by the counts and offsets the map gives,
// unchecked: they must stay inside the 'cmap' table (at `at`, `length` bytes long), whose
// map at `sub` this checks. Empty when sound, else what is wrong.
std::string CheckCharacterMap(const std::vector<uint8_t>& d, size_t at, uint64_t length, uint64_t sub) {
  const auto fits = [&](uint64_t end) { return sub + end <= length; };
  const size_t map = at + static_cast<size_t>(sub);
  const uint16_t format = Be16(d, map);
  switch (format) {
    case 0:
      if (!fits(6 + 256)) return "table 'cmap': its byte map runs past the table";
      return {};
    case 4: {
      if (!fits(14)) return "table 'cmap': its segment map runs past the table";
      const uint64_t segments = Be16(d, map + 6) / 2;
      if (segments == 0) return "table 'cmap': its segment map has no segments";
      if (!fits(16 + 8 * segments))
        return fmt::format("table 'cmap': its {} segments run past the table", segments);
      // The binary search steps by these header fields, not by the count.
      const uint64_t searchRange = Be16(d, map + 8) / 2, rangeShift = Be16(d, map + 12) / 2;
      if (searchRange + rangeShift > segments || Be16(d, map + 10) > 16)
        return "table 'cmap': its segment map's search fields do not match its segments";
      for (uint64_t i = 0; i < segments; ++i) {
        const uint16_t end = Be16(d, map + static_cast<size_t>(14 + 2 * i));
        const uint16_t start = Be16(d, map + static_cast<size_t>(16 + 2 * segments + 2 * i));
        const uint64_t rangeAt = 16 + 6 * segments + 2 * i;
        const uint16_t rangeOffset = Be16(d, map + static_cast<size_t>(rangeAt));
        if (rangeOffset != 0 && start <= end && !fits(rangeAt + rangeOffset + 2 * uint64_t{uint16_t(end - start)} + 2))
          return fmt::format("table 'cmap': segment {} points past the table", i);
      }
      return {};
    }
    case 6:
      if (!fits(10) || !fits(10 + 2 * uint64_t{Be16(d, map + 8)})) return "table 'cmap': its trimmed map runs past the table";
      return {};
    case 12:
    case 13:
      if (!fits(16) || !fits(16 + 12 * uint64_t{Be32(d, map + 12)}))
        return "table 'cmap': its groups run past the table";
      return {};
    default:  // stb stops the program (an assert) on format 2 and on unknown ones
      return fmt::format("table 'cmap': its character map has format {}, which is not read", format);
  }
}
}  // namespace

std::string CheckFontTables(const std::vector<uint8_t>& d, size_t start) {
  if (start + 12 > d.size()) return "the file ends inside its table directory";
  const size_t numTables = Be16(d, start + 4);
  if (start + 12 + 16 * numTables > d.size()) return "the file ends inside its table directory";
  struct Need {
    const char* tag;
    uint64_t minLength;
    bool found = false;
  };
  Need needs[] = {{"cmap", 4}, {"head", 54}, {"hhea", 36}, {"hmtx", 0}, {"maxp", 6}};
  uint64_t hheaAt = 0, maxpAt = 0, hmtxLength = 0, headAt = 0;
  uint64_t locaAt = 0, locaLength = 0, glyfLength = 0;
  bool loca = false, glyf = false;
  bool cff = false;
  for (size_t i = 0; i < numTables; ++i) {
    const size_t rec = start + 12 + 16 * i;
    const std::string tag(reinterpret_cast<const char*>(&d[rec]), 4);
    const uint64_t offset = Be32(d, rec + 8), length = Be32(d, rec + 12);
    if (offset + length > d.size())
      return fmt::format("table '{}' runs past the end of the file ({} of {} bytes)", tag, offset + length, d.size());
    for (Need& n : needs)
      if (tag == n.tag) {
        if (length < n.minLength) return fmt::format("table '{}' is too short", tag);
        n.found = true;
        if (tag == "hhea") hheaAt = offset;
        if (tag == "maxp") maxpAt = offset;
        if (tag == "hmtx") hmtxLength = length;
        if (tag == "cmap") {
          // The encoding records stb walks to pick its character map.
          const uint64_t subtables = Be16(d, static_cast<size_t>(offset) + 2);
          if (4 + 8 * subtables > length) return "table 'cmap' is too short";
          uint64_t chosen = 0;
          bool any = false;
          for (uint64_t k = 0; k < subtables; ++k) {
            const size_t encodingAt = static_cast<size_t>(offset + 4 + 8 * k);
            const uint64_t sub = Be32(d, encodingAt + 4);
            if (sub + 8 > length) return "table 'cmap' points outside itself";
            // stb takes the last Unicode map (platform 0, or 3 with encoding 1 or 10).
            const uint16_t platform = Be16(d, encodingAt), encoding = Be16(d, encodingAt + 2);
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
              chosen = sub;
              any = true;
            }
          }
          if (any)
            if (std::string why = CheckCharacterMap(d, static_cast<size_t>(offset), length, chosen); !why.empty())
              return why;
        }
      }
    if (tag == "CFF ") cff = true;
    if (tag == "head") headAt = offset;
    if (tag == "glyf") {
      glyf = true;
      glyfLength = length;
    }
    if (tag == "loca") {
      loca = true;
      locaAt = offset;
      locaLength = length;
    }
  }
  for (const Need& n : needs)
    if (!n.found) return fmt::format("table '{}' is missing", n.tag);
  // stb's reader of CFF outlines stops the program (an assert) on a bad offset, and no
  // shipped font has them: only TrueType outlines are read.
  if (!glyf) return cff ? "its outlines are CFF, which are not read (TrueType outlines only)" : "it has no glyph outlines";
  // stb looks up a glyph's advance in 'hmtx' by the counts in 'hhea' and 'maxp' without
  // checking them: a long metric per glyph up to numberOfHMetrics, then a bearing each.
  const uint64_t metrics = Be16(d, static_cast<size_t>(hheaAt) + 34);
  const uint64_t glyphs = Be16(d, static_cast<size_t>(maxpAt) + 4);
  if (metrics == 0) return "table 'hhea' claims no horizontal metrics";
  const uint64_t needed = 4 * metrics + 2 * (glyphs > metrics ? glyphs - metrics : 0);
  if (hmtxLength < needed)
    return fmt::format("table 'hmtx' is too short for its metrics ({} of {} bytes for {} metrics, {} glyphs)",
                       hmtxLength, needed, metrics, glyphs);
  // TrueType outlines: stb finds a glyph in 'glyf' by its 'loca' entry and reads its
  // header there, unchecked.
  if (!loca) return "table 'loca' is missing";
  const bool longOffsets = Be16(d, static_cast<size_t>(headAt) + 50) != 0;
  const uint64_t entry = longOffsets ? 4 : 2;
  if (locaLength < entry * (glyphs + 1))
    return fmt::format("table 'loca' is too short for its {} glyphs", glyphs);
  const auto at = [&](uint64_t i) -> uint64_t {
    const size_t p = static_cast<size_t>(locaAt + entry * i);
    return longOffsets ? Be32(d, p) : 2 * uint64_t{Be16(d, p)};
  };
  for (uint64_t i = 0; i < glyphs; ++i) {
    const uint64_t from = at(i), to = at(i + 1);
    // stb reads a glyph wherever its start points unless start and end are equal.
    if (from > to || to > glyfLength || (from < to && from + 10 > to))
      return fmt::format("table 'loca': glyph {} lies outside table 'glyf'", i);
  }
  return {};
}

}  // namespace engine
