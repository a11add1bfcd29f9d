/*
 * Parses JSON text in one pass over a contiguous buffer, writing straight into nlohmann's DOM.
 * ParseJsonText tries the direct builder first and, on any refusal, throws its partial result away
 * and lets nlohmann parse the same text from the start. The builder therefore may refuse valid
 * text at no cost but time, yet must never accept text that nlohmann rejects or reads differently.
 * Its methods share one cursor, p_, and pass false straight up. IdenticalJson compares two DOMs
 * strictly enough to check that agreement.
 */
#include "engine/assets/JsonText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include <version>
#if defined(__cpp_lib_to_chars)
#include <charconv>
#endif

namespace engine {

using json = nlohmann::json;

namespace {

// Deeper than any asset nests; beyond it nlohmann (which keeps its own stack) decides,
// so the builder's recursion stays short.
constexpr int kMaxDirectDepth = 200;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The -1 for a character that is not hex is what Hex4 tests to refuse an escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Expects a code point that Escape has already checked: no lone surrogate and nothing past
// U+10FFFF. For example 0x20AC takes the three-byte branch: 0xE0|2, 0x80|2, 0x80|0x2C, giving E2
// 82 AC.
void AppendUtf8(std::string& s, uint32_t cp) {
  if (cp < 0x80) {
    s.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    s.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// A recursive builder over one contiguous buffer. Every method returns false as soon
// as the text is anything it does not take; nothing is reported, nlohmann re-reads.
class DirectBuilder {
 public:
  // The builder only points into the text, so the caller's buffer must outlive it.
  explicit DirectBuilder(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  // Text left over after the first value is refused, so "1 2" fails at the end check and an empty
  // text fails in Value.
  bool Document(json& out) {
    // A byte order mark (or a broken one) is nlohmann's to skip or report.
    if (p_ != end_ && static_cast<unsigned char>(*p_) == 0xEF) return false;
    if (!Value(out, 0)) return false;
    return Skip() && p_ == end_;
  }

 private:
  // Whitespace and comments, as nlohmann's ignore_comments reads them between tokens.
  bool Skip() {
    // Each round eats whitespace and then at most one comment, so any mix of the two is passed.
    // True means p_ is at a token or at the end; callers must still test for the end.
    for (;;) {
      while (p_ != end_) {
        // The shipped files are indented: skip spaces eight at a time.
        uint64_t word = 0;
        // memcpy reads the eight bytes without needing alignment, and since they are all equal the
        // test does not depend on byte order. The length check comes first so the read stays
        // inside the buffer.
        if (end_ - p_ >= 8 && (std::memcpy(&word, p_, 8), word == 0x2020202020202020ull)) {
          p_ += 8;
        } else if (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t') {
          ++p_;
        } else {
          break;
        }
      }
      if (p_ == end_ || *p_ != '/') return true;
      if (end_ - p_ < 2) return false;
      if (p_[1] == '/') {
        p_ += 2;
        // Stops on the line break without eating it; the whitespace loop takes it in the next
        // round.
        while (p_ != end_ && *p_ != '\n' && *p_ != '\r') {
          if (*p_ == '\0') return false;  // nlohmann ends the comment there; rare enough to leave to it
          ++p_;
        }
      } else if (p_[1] == '*') {
        p_ += 2;
        for (;;) {
          // A block comment still open at the end of the text is an error, unlike a line comment,
          // which may end there.
          if (p_ == end_ || *p_ == '\0') return false;
          if (*p_ == '*' && end_ - p_ >= 2 && p_[1] == '/') break;
          ++p_;
        }
        p_ += 2;
      } else {
        return false;
      }
    }
  }

  // depth counts the containers around this value. The outermost has depth 0, so 200 nested levels
  // are taken and the 201st is refused.
  bool Value(json& out, int depth) {
    if (!Skip() || p_ == end_) return false;
    switch (*p_) {
      case '{':
        return depth < kMaxDirectDepth && Object(out, depth);
      case '[':
        return depth < kMaxDirectDepth && Array(out, depth);
      case '"':
        ++p_;
        // The string is created inside the DOM node and filled in place, which saves building it
        // apart and moving it.
        out = json(json::value_t::string);
        return String(out.get_ref<std::string&>());
      case 't':
        if (!Literal("true")) return false;
        out = true;
        return true;
      case 'f':
        if (!Literal("false")) return false;
        out = false;
        return true;
      case 'n':
        if (!Literal("null")) return false;
        out = nullptr;
        return true;
      default:
        // Anything unknown lands here, and Number refuses whatever does not start with a minus or
        // a digit. That is also how the trailing comma in "[1,]" fails.
        return Number(out);
    }
  }

  // Only the word's own bytes are compared. "truex" passes here and fails in the caller, which
  // finds "x" where a comma, a closing bracket or the end should be.
  bool Literal(std::string_view word) {
    if (static_cast<size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0) return false;
    p_ += word.size();
    return true;
  }

  bool Object(json& out, int depth) {
    ++p_;
    out = json(json::value_t::object);
    auto& members = out.get_ref<json::object_t&>();
    if (!Skip()) return false;
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    for (;;) {
      if (p_ == end_ || *p_ != '"') return false;
      ++p_;
      // key_ is one buffer reused for every key at every depth. It must be copied into the map
      // before Value runs, because a nested object overwrites it.
      key_.clear();
      if (!String(key_) || !Skip() || p_ == end_ || *p_ != ':') return false;
      ++p_;
      // A repeated key keeps its place and takes the later value, as nlohmann's builder does.
      auto it = members.lower_bound(key_);
      // lower_bound gives both the duplicate test and the insertion hint, so a new key costs one
      // search.
      if (it == members.end() || it->first != key_) {
        it = members.emplace_hint(it, key_, nullptr);
      } else {
        it->second = nullptr;
      }
      if (!Value(it->second, depth + 1) || !Skip() || p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        // The loop then demands a quote, so a comma before the closing brace is refused.
        if (!Skip()) return false;
        continue;
      }
      if (*p_ != '}') return false;
      ++p_;
      return true;
    }
  }

  bool Array(json& out, int depth) {
    ++p_;
    out = json(json::value_t::array);
    auto& items = out.get_ref<json::array_t&>();
    if (!Skip()) return false;
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    for (;;) {
      items.emplace_back();
      // The reference from back() stays valid: nested calls fill that element and never grow this
      // array.
      if (!Value(items.back(), depth + 1) || !Skip() || p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ != ']') return false;
      ++p_;
      return true;
    }
  }

  // After the opening quote. Plain runs are appended whole; escapes and UTF-8 are
  // checked by the rules nlohmann's lexer applies.
  bool String(std::string& s) {
    // run marks the first byte not yet copied. For a\nb written with an escape, "a" is appended,
    // Escape adds the line feed, and run restarts at "b".
    const char* run = p_;
    while (p_ != end_) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        s.append(run, p_);
        ++p_;
        return true;
      }
      if (c == '\\') {
        s.append(run, p_);
        if (!Escape(s)) return false;
        run = p_;
      } else if (c < 0x20) {
        // Raw control characters, line breaks included, must be escaped inside a JSON string.
        return false;
      } else if (c < 0x80) {
        ++p_;
      } else if (!Utf8Sequence()) {
        return false;
      }
    }
    return false;
  }

  // Moves p_ only when all four digits are good; each digit shifts the earlier ones up by four
  // bits.
  bool Hex4(uint32_t& cp) {
    if (end_ - p_ < 4) return false;
    cp = 0;
    for (int i = 0; i < 4; ++i) {
      const int v = HexValue(p_[i]);
      if (v < 0) return false;
      cp = (cp << 4) | static_cast<uint32_t>(v);
    }
    p_ += 4;
    return true;
  }

  bool Escape(std::string& s) {
    ++p_;  // the backslash
    if (p_ == end_) return false;
    const char e = *p_++;
    switch (e) {
      case '"': s.push_back('"'); return true;
      case '\\': s.push_back('\\'); return true;
      case '/': s.push_back('/'); return true;
      case 'b': s.push_back('\b'); return true;
      case 'f': s.push_back('\f'); return true;
      case 'n': s.push_back('\n'); return true;
      case 'r': s.push_back('\r'); return true;
      case 't': s.push_back('\t'); return true;
      case 'u': break;
      default: return false;
    }
    uint32_t cp = 0;
    if (!Hex4(cp)) return false;
    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate first
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      uint32_t low = 0;
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
      p_ += 2;
      if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(s, cp);
    return true;
  }

  // One multi-byte UTF-8 character at p_, well formed (no overlong forms, surrogates
  // or code points past U+10FFFF).
  bool Utf8Sequence() {
    const auto lead = static_cast<unsigned char>(*p_);
    // lo and hi bound the first continuation byte only, since that is where overlong forms,
    // surrogates and too large values show. E0 9F is refused because lo is 0xA0; the loop then
    // widens the range to 80-BF for later bytes.
    unsigned char lo = 0x80, hi = 0xBF;
    int more = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2;
      if (lead == 0xE0) lo = 0xA0;
      if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3;
      if (lead == 0xF0) lo = 0x90;
      if (lead == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    // The character needs more + 1 bytes, lead included, so exactly "more" bytes left is already
    // too few.
    if (end_ - p_ <= more) return false;
    for (int i = 1; i <= more; ++i) {
      const auto c = static_cast<unsigned char>(p_[i]);
      if (c < lo || c > hi) return false;
      lo = 0x80;
      hi = 0xBF;
    }
    p_ += more + 1;
    return true;
  }

  // nlohmann's kinds: a whole number is unsigned unless it has a minus, falls to a
  // float when it does not fit 64 bits, and every fraction or exponent is a float.
  bool Number(json& out) {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || !IsDigit(*p_)) return false;
    // A leading zero stands alone: "01" stops after the 0, and the caller refuses the 1 that
    // follows.
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    const char* wholeEnd = p_;
    bool isFloat = false;
    if (p_ != end_ && *p_ == '.') {
      ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      while (p_ != end_ && IsDigit(*p_)) ++p_;
      isFloat = true;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      while (p_ != end_ && IsDigit(*p_)) ++p_;
      isFloat = true;
    }
    if (!isFloat) {
      uint64_t magnitude = 0;
      bool fits = true;
      for (const char* d = negative ? start + 1 : start; d != wholeEnd && fits; ++d) {
        const auto digit = static_cast<uint64_t>(*d - '0');
        // Tests before multiplying, so magnitude never wraps. After 1844674407370955161 a digit 5
        // still fits, giving UINT64_MAX, and a digit 6 does not.
        if (magnitude > (UINT64_MAX - digit) / 10) fits = false;
        else magnitude = magnitude * 10 + digit;
      }
      if (fits && !negative) {
        out = static_cast<json::number_unsigned_t>(magnitude);
        return true;
      }
      constexpr uint64_t kMinMagnitude = uint64_t{1} << 63;
      if (fits && magnitude <= kMinMagnitude) {
        // 2^63 has no positive int64_t, so it cannot be cast and negated like the others and is
        // given as INT64_MIN. Larger magnitudes fall through to the float path.
        out = magnitude == kMinMagnitude ? INT64_MIN : -static_cast<json::number_integer_t>(magnitude);
        return true;
      }
    }
    double value = 0;
    // An overflow such as 1e400 is refused rather than stored, which leaves the error to nlohmann.
    if (!ToDouble(start, p_, value) || !std::isfinite(value)) return false;
    out = value;
    return true;
  }

  // Succeeds only when the conversion used the whole token, so a partial read never passes for the
  // value.
  static bool ToDouble(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    const auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() && result.ptr == last;
#else
    // strtod wants a terminated copy; nlohmann calls the same function on its token.
    char buffer[64];
    const auto length = static_cast<size_t>(last - first);
    std::string longer;
    const char* text = buffer;
    // Strictly less, to leave room for the terminator; longer tokens go through a string.
    if (length < sizeof buffer) {
      std::memcpy(buffer, first, length);
      buffer[length] = '\0';
    } else {
      longer.assign(first, last);
      text = longer.c_str();
    }
    char* stop = nullptr;
    value = std::strtod(text, &stop);
    return stop == text + length;
#endif
  }

  const char* p_;
  const char* end_;
  std::string key_;
};

}  // namespace

bool ParseJsonDirect(std::string_view text, json& out) { return DirectBuilder(text).Document(out); }

json ParseJsonText(std::string_view text) {
  json out;
  if (ParseJsonDirect(text, out)) return out;
  // Drops the partial DOM before the second parse builds its own.
  out = nullptr;
  return json::parse(text, nullptr, true, /*ignore_comments=*/true);
}

bool IdenticalJson(const json& a, const json& b) {
  // A stack, not recursion: nlohmann's DOMs may nest as deep as their text.
  std::vector<std::pair<const json*, const json*>> pending{{&a, &b}};
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    if (x->type() != y->type()) return false;
    switch (x->type()) {
      case json::value_t::object: {
        const auto& xs = x->get_ref<const json::object_t&>();
        const auto& ys = y->get_ref<const json::object_t&>();
        if (xs.size() != ys.size()) return false;
        // One step on both sides at once is enough: the sizes match, and any difference in keys or
        // their order shows as a mismatch.
        for (auto i = xs.begin(), j = ys.begin(); i != xs.end(); ++i, ++j) {
          if (i->first != j->first) return false;
          pending.emplace_back(&i->second, &j->second);
        }
        break;
      }
      case json::value_t::array: {
        const auto& xs = x->get_ref<const json::array_t&>();
        const auto& ys = y->get_ref<const json::array_t&>();
        if (xs.size() != ys.size()) return false;
        for (size_t i = 0; i < xs.size(); ++i) pending.emplace_back(&xs[i], &ys[i]);
        break;
      }
      case json::value_t::number_float: {
        const double u = x->get<double>(), v = y->get<double>();
        // Compares bits, because == would call 0.0 and -0.0 equal and a NaN unequal to itself.
        if (std::memcmp(&u, &v, sizeof u) != 0) return false;
        break;
      }
      default:
        // The kinds already match here, so nlohmann's == cannot equate an integer with a float.
        if (*x != *y) return false;
    }
  }
  return true;
}

}  // namespace engine
