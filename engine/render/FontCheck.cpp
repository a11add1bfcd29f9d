#include "engine/render/FontCheck.h"

#include <algorithm>
#include <unordered_set>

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

// stb reads a glyph's outline (stbtt_GetGlyphShape) by the counts and flags in it,
// unchecked: the contour ends, the instructions, the flags with their repeats and the
// coordinates they size must lie inside the glyph's 'loca' range; a composite glyph's
// component records too, and it draws the glyphs they name, recursively.
class OutlineWalk {
 public:
  // Real fonts nest components 2 or 3 deep; stb recurses without a bound (a glyph made
  // of itself never ends).
  static constexpr int kMaxDepth = 16;
  // TrueType counts a glyph's points in 16 bits (maxp's maxCompositePoints); a few
  // glyphs naming each other many times over would otherwise draw millions. The same
  // for the component records read, which may name empty glyphs.
  static constexpr uint64_t kMaxPoints = 0xFFFF;
  static constexpr uint64_t kMaxComponents = 0xFFFF;

  OutlineWalk(const std::vector<uint8_t>& d, const GlyphOutlines& t) : d_(d), t_(t) {}

  // Empty when glyph `g` and every glyph it is made of read inside their ranges.
  std::string Check(uint32_t g) {
    std::string why;
    Visit(g, 0, why);
    return why;
  }

 private:
  uint64_t At(uint64_t i) const {
    return t_.longOffsets ? Be32(d_, static_cast<size_t>(t_.loca + 4 * i))
                          : 2 * uint64_t{Be16(d_, static_cast<size_t>(t_.loca + 2 * i))};
  }

  bool Visit(uint32_t g, int depth, std::string& why) {
    if (g >= t_.glyphs) return true;  // stb draws nothing for it
    const uint64_t from = t_.glyf + At(g), to = t_.glyf + At(g + 1);
    // An empty range is an empty glyph; CheckFontTables saw that a header fits otherwise.
    if (from >= to) return true;
    return static_cast<int16_t>(Be16(d_, static_cast<size_t>(from))) >= 0 ? Simple(g, from, to, why)
                                                                            : Composite(g, depth, from, to, why);
  }

  bool Simple(uint32_t g, uint64_t from, uint64_t to, std::string& why) {
    const uint64_t contours = Be16(d_, static_cast<size_t>(from));
    if (contours == 0) return true;
    uint64_t p = from + 10;
    if (p + 2 * contours + 2 > to) {
      why = fmt::format("glyph {}: its {} contour ends run past its outline", g, contours);
      return false;
    }
    // Each contour ends after the one before it; stb sizes its points by the last end.
    int64_t last = -1, beforeLast = -1;
    for (uint64_t k = 0; k < contours; ++k) {
      const int64_t end = Be16(d_, static_cast<size_t>(p + 2 * k));
      if (end <= last) {
        why = fmt::format("glyph {}: contour {} ends at point {}, not after the one before it", g, k, end);
        return false;
      }
      beforeLast = last;
      last = end;
    }
    const uint64_t points = static_cast<uint64_t>(last) + 1;
    points_ += points;
    if (points_ > kMaxPoints) {
      why = fmt::format("its outline adds up to more than {} points", kMaxPoints);
      return false;
    }
    const uint64_t instructions = Be16(d_, static_cast<size_t>(p + 2 * contours));
    p += 2 * contours + 2 + instructions;
    if (p > to) {
      why = fmt::format("glyph {}: its {} bytes of instructions run past its outline", g, instructions);
      return false;
    }
    // The flags, one per point, a repeat count after any flag with bit 3; then the x
    // and the y coordinates, each one byte, none or two bytes by its point's flag.
    uint64_t coordinates = 0;
    uint8_t flag = 0, repeat = 0;
    for (uint64_t i = 0; i < points; ++i) {
      if (repeat > 0) {
        --repeat;
      } else {
        if (p >= to || ((d_[static_cast<size_t>(p)] & 8) && p + 1 >= to)) {
          why = fmt::format("glyph {}: the flags of its {} points run past its outline", g, points);
          return false;
        }
        flag = d_[static_cast<size_t>(p++)];
        if (flag & 8) repeat = d_[static_cast<size_t>(p++)];
      }
      coordinates += (flag & 2) ? 1 : (flag & 16) ? 0 : 2;
      coordinates += (flag & 4) ? 1 : (flag & 32) ? 0 : 2;
    }
    // A contour that starts off the curve takes its start from its next point, and the
    // last contour has none when it is that one point: stb reads past its points.
    if (static_cast<int64_t>(points) - 2 == beforeLast && !(flag & 1)) {
      why = fmt::format("glyph {}: its last contour is a single point off the curve", g);
      return false;
    }
    if (p + coordinates > to) {
      why = fmt::format("glyph {}: the coordinates of its {} points run past its outline", g, points);
      return false;
    }
    return true;
  }

  bool Composite(uint32_t g, int depth, uint64_t from, uint64_t to, std::string& why) {
    if (depth >= kMaxDepth) {
      why = fmt::format("glyph {}: its components nest more than {} deep", g, kMaxDepth);
      return false;
    }
    uint64_t p = from + 10;
    for (bool more = true; more;) {
      if (p + 4 > to) {
        why = fmt::format("glyph {}: its components run past its outline", g);
        return false;
      }
      const uint16_t flags = Be16(d_, static_cast<size_t>(p));
      const uint32_t part = Be16(d_, static_cast<size_t>(p + 2));
      // stb stops the program (an assert) on a component placed by matching points.
      if (!(flags & 2)) {
        why = fmt::format("glyph {}: a component is placed by matching points, which is not read", g);
        return false;
      }
      p += 4 + ((flags & 1) ? 4 : 2);                                       // the offset, in words or bytes
      p += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;  // the scale
      if (p > to) {
        why = fmt::format("glyph {}: its components run past its outline", g);
        return false;
      }
      if (part >= t_.glyphs) {
        why = fmt::format("glyph {}: a component is glyph {}, past the font's {} glyphs", g, part, t_.glyphs);
        return false;
      }
      if (++components_ > kMaxComponents) {
        why = fmt::format("its outline names more than {} components in all", kMaxComponents);
        return false;
      }
      if (!Visit(part, depth + 1, why)) return false;
      more = (flags & 0x20) != 0;
    }
    return true;
  }

  const std::vector<uint8_t>& d_;
  const GlyphOutlines& t_;
  uint64_t points_ = 0;      // read so far, components expanded
  uint64_t components_ = 0;  // component records read so far
};

// stb's kerning lookup (stbtt__GetGlyphKernInfoAdvance, stbtt__GetGlyphGPOSInfoAdvance)
// follows 16-bit offsets and binary-searches by counts, none compared with the table's
// length: every read it can make for some pair of glyphs must stay inside the table
// (`length` bytes at `at`). Positions below are bytes from the table's start.
class KerningWalk {
 public:
  KerningWalk(const std::vector<uint8_t>& d, uint64_t at, uint64_t length, const char* tag)
      : d_(d), at_(at), length_(length), tag_(tag) {}

  // The first subtable only, and only when it is horizontal and format 0 (coverage 1):
  // a header, then pairs of 6 bytes searched by the count.
  std::string Kern() {
    if (!Fits(0, 4, "its header")) return why_;
    if (U16(2) < 1) return {};
    if (!Fits(8, 2, "its first subtable's coverage")) return why_;
    if (U16(8) != 1) return {};
    if (!Fits(10, 2, "its pair count")) return why_;
    const uint64_t pairs = U16(10);
    if (pairs > 0) Fits(18, 6 * pairs, fmt::format("its {} pairs", pairs));
    return why_;
  }

  // Version 1.0 only; every lookup's type and subtable count are read, and a pair
  // adjustment lookup's (type 2) subtables walked.
  std::string Gpos() {
    if (!Fits(0, 4, "its version")) return why_;
    if (U16(0) != 1 || U16(2) != 0) return {};
    if (!Fits(8, 2, "its lookup list offset")) return why_;
    const uint64_t list = U16(8);
    if (!Fits(list, 2, "its lookup list")) return why_;
    const uint64_t lookups = U16(list);
    if (!Fits(list + 2, 2 * lookups, fmt::format("the offsets of its {} lookups", lookups))) return why_;
    for (uint64_t i = 0; i < lookups; ++i) {
      const uint64_t lookup = list + U16(list + 2 + 2 * i);
      if (!Fits(lookup, 6, fmt::format("lookup {}", i))) return why_;
      if (U16(lookup) != 2) continue;
      const uint64_t subtables = U16(lookup + 4);
      if (!Fits(lookup + 6, 2 * subtables, fmt::format("lookup {}'s {} subtable offsets", i, subtables))) return why_;
      for (uint64_t s = 0; s < subtables; ++s)
        if (!PairAdjustment(fmt::format("lookup {}, subtable {}", i, s), lookup + U16(lookup + 6 + 2 * s))) return why_;
    }
    return {};
  }

 private:
  uint16_t U16(uint64_t pos) const { return Be16(d_, static_cast<size_t>(at_ + pos)); }

  bool Fits(uint64_t pos, uint64_t bytes, const std::string& what) {
    if (pos + bytes <= length_) return true;
    why_ = fmt::format("table '{}': {} at byte {}: past the end of the table ({} bytes)", tag_, what, pos, length_);
    return false;
  }

  // The largest index the coverage table at `pos` gives a glyph, -1 when it covers none
  // (stb then skips the subtable); false when a read falls outside.
  bool Coverage(const std::string& where, uint64_t pos, int64_t& largest) {
    largest = -1;
    if (!Fits(pos, 2, where + ": its coverage")) return false;
    const uint16_t format = U16(pos);
    if (format != 1 && format != 2) return true;  // stb: not covered
    if (!Fits(pos + 2, 2, where + ": its coverage's count")) return false;
    const uint64_t count = U16(pos + 2);
    if (format == 1) {
      if (!Fits(pos + 4, 2 * count, fmt::format("{}: its coverage's {} glyphs", where, count))) return false;
      largest = static_cast<int64_t>(count) - 1;
      return true;
    }
    if (!Fits(pos + 4, 6 * count, fmt::format("{}: its coverage's {} ranges", where, count))) return false;
    // A range gives its first index plus the glyph's place in it; one that ends before
    // it starts is never matched.
    for (uint64_t r = 0; r < count; ++r) {
      const uint64_t rec = pos + 4 + 6 * r;
      const uint16_t first = U16(rec), last = U16(rec + 2);
      if (first <= last) largest = std::max<int64_t>(largest, int64_t{U16(rec + 4)} + last - first);
    }
    return true;
  }

  // The largest class the class definition table at `pos` gives a glyph (0 for the
  // glyphs it does not list), -1 for a format stb does not read (it then kerns nothing).
  bool Classes(const std::string& what, uint64_t pos, int64_t& largest) {
    largest = -1;
    if (!Fits(pos, 2, what)) return false;
    const uint16_t format = U16(pos);
    if (format == 1) {
      if (!Fits(pos + 2, 4, what + "'s first glyph and count")) return false;
      const uint64_t count = U16(pos + 4);
      if (!Fits(pos + 6, 2 * count, fmt::format("{}'s {} classes", what, count))) return false;
      largest = 0;
      for (uint64_t g = 0; g < count; ++g) largest = std::max<int64_t>(largest, U16(pos + 6 + 2 * g));
    } else if (format == 2) {
      if (!Fits(pos + 2, 2, what + "'s count")) return false;
      const uint64_t count = U16(pos + 2);
      if (!Fits(pos + 4, 6 * count, fmt::format("{}'s {} ranges", what, count))) return false;
      largest = 0;
      for (uint64_t r = 0; r < count; ++r) {
        const uint64_t rec = pos + 4 + 6 * r;
        if (U16(rec) <= U16(rec + 2)) largest = std::max<int64_t>(largest, U16(rec + 4));
      }
    }
    return true;
  }

  // A pair adjustment subtable at `pos`: its coverage is read before its format, and stb
  // kerns by it only with valueFormat1 4 (an x advance) and valueFormat2 0.
  bool PairAdjustment(const std::string& where, uint64_t pos) {
    if (!Fits(pos, 4, where)) return false;
    int64_t covered = -1;
    if (!Coverage(where, pos + U16(pos + 2), covered)) return false;
    const uint16_t format = U16(pos);
    if (covered < 0 || (format != 1 && format != 2)) return true;
    if (!Fits(pos + 4, 4, where + ": its value formats")) return false;
    if (U16(pos + 4) != 4 || U16(pos + 6) != 0) return true;
    if (format == 1) {
      // stb reads the covered glyph's pair set offset, and the set's count, before it
      // compares the index with the pair set count.
      if (!Fits(pos + 8, 2, where + ": its pair set count")) return false;
      const uint64_t sets = U16(pos + 8), indices = static_cast<uint64_t>(covered) + 1;
      if (!Fits(pos + 10, 2 * indices, fmt::format("{}: the pair set offsets of its {} covered glyphs", where, indices)))
        return false;
      for (uint64_t k = 0; k < indices; ++k) {
        const uint64_t set = pos + U16(pos + 10 + 2 * k);
        if (!Fits(set, 2, fmt::format("{}: pair set {}", where, k))) return false;
        const uint64_t pairs = U16(set);
        if (k < sets && !Fits(set + 2, 4 * pairs, fmt::format("{}: pair set {}'s {} pairs", where, k, pairs)))
          return false;
      }
      return true;
    }
    if (!Fits(pos + 8, 8, where + ": its class definition offsets and class counts")) return false;
    int64_t first = -1, second = -1;
    if (!Classes(where + ": its first class definition", pos + U16(pos + 8), first) ||
        !Classes(where + ": its second class definition", pos + U16(pos + 10), second))
      return false;
    const int64_t firstCount = U16(pos + 12), secondCount = U16(pos + 14);
    if (first < 0 || second < 0 || firstCount == 0 || secondCount == 0) return true;
    // One x advance (2 bytes) per pair of classes; stb reads the record of the classes it
    // found when both are below their counts.
    const int64_t last = std::min(first, firstCount - 1) * secondCount + std::min(second, secondCount - 1);
    return Fits(pos + 16, 2 * static_cast<uint64_t>(last) + 2,
                fmt::format("{}: its {} x {} class records", where, firstCount, secondCount));
  }

  const std::vector<uint8_t>& d_;
  uint64_t at_, length_;
  const char* tag_;
  std::string why_;
};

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
  // stb reads the first table of a tag, the checks below would see the last one.
  std::unordered_set<uint32_t> tags;
  for (size_t i = 0; i < numTables; ++i) {
    const size_t rec = start + 12 + 16 * i;
    const std::string tag(reinterpret_cast<const char*>(&d[rec]), 4);
    if (!tags.insert(Be32(d, rec)).second) return fmt::format("table '{}' appears twice", tag);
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

std::string CheckGlyphOutline(const std::vector<uint8_t>& d, const GlyphOutlines& tables, uint32_t glyph) {
  std::string why = OutlineWalk(d, tables).Check(glyph);
  return why.empty() ? why : "table 'glyf': " + why;
}

std::string CheckKerning(const std::vector<uint8_t>& d, size_t start) {
  // stb takes the first table of each tag (CheckFontTables refused a second one) and
  // reads 'kern' only when the font has no 'GPOS'; a table at offset 0 counts as absent.
  uint64_t gpos = 0, gposLength = 0, kern = 0, kernLength = 0;
  const size_t numTables = Be16(d, start + 4);
  for (size_t i = 0; i < numTables; ++i) {
    const size_t rec = start + 12 + 16 * i;
    if (std::equal(&d[rec], &d[rec + 4], "GPOS")) {
      gpos = Be32(d, rec + 8);
      gposLength = Be32(d, rec + 12);
    }
    if (std::equal(&d[rec], &d[rec + 4], "kern")) {
      kern = Be32(d, rec + 8);
      kernLength = Be32(d, rec + 12);
    }
  }
  if (gpos) return KerningWalk(d, gpos, gposLength, "GPOS").Gpos();
  if (kern) return KerningWalk(d, kern, kernLength, "kern").Kern();
  return {};
}

}  // namespace engine
