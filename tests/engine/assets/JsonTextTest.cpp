/*
 * Holds the engine's JSON reading to nlohmann's own parser, which is the reference for values and
 * error messages alike. Table cases go through both ParseJsonText and json::parse and must end the
 * same way, then through ParseJsonDirect to check whether the builder takes the text itself.
 * Agreement is judged by IdenticalJson, so a separate test shows that it is stricter than
 * nlohmann's equality. The last test runs the direct builder over the JSON files in the assets
 * directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/JsonText.h"

namespace {

using engine::IdenticalJson;
using engine::ParseJsonDirect;
using engine::ParseJsonText;
using nlohmann::json;
namespace fs = std::filesystem;

// What nlohmann makes of a text: its DOM, or its message.
struct JsonOutcome {
  json value;
  std::string error;
};

// Takes a callable so that both parsers go through the same catch. Only json::exception is turned
// into an outcome; anything else thrown leaves the helper.
template <class Parse>
JsonOutcome RunJsonParse(Parse parse) {
  try {
    return {parse(), ""};
  } catch (const json::exception& e) {
    // A failed parse gets a null value, so two failures match in value and their messages decide.
    // The text "null" also gives a null value, but with an empty error.
    return {nullptr, e.what()};
  }
}

void ExpectSameAsNlohmann(const std::string& text, const std::string& label) {
  // No callback, exceptions on, comments ignored: without the last flag the commented cases would
  // be errors on the reference side.
  const JsonOutcome want = RunJsonParse([&] { return json::parse(text, nullptr, true, true); });
  const JsonOutcome got = RunJsonParse([&] { return ParseJsonText(text); });
  EXPECT_EQ(got.error, want.error) << label;
  EXPECT_TRUE(IdenticalJson(got.value, want.value)) << label << "\n got  " << got.value.dump() << "\n want "
                                                    << want.value.dump();
}

// Gives 2 * depth characters. NestedArrays(150) cut to 200 keeps 150 opening and 50 closing
// brackets, so 100 arrays stay open.
std::string NestedArrays(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

struct JsonTextCase {
  std::string text;
  bool direct;  // the builder takes it itself (else nlohmann decides)
};

TEST(JsonTextTest, GivesNlohmannsDomOrMessageForEveryCase) {
  using namespace std::string_literals;
  // A false flag does not mean malformed: the 1000 nested arrays are valid JSON. Texts with an
  // embedded NUL need the s suffix, since a plain literal would end there: "[1]\0" would shrink to
  // the valid "[1]".
  const JsonTextCase cases[] = {
      // values of every kind
      {"null", true}, {"true", true}, {"false", true}, {R"("text")", true}, {"[]", true}, {"{}", true},
      {R"([1, "a", [true, null], {"k": -2.5}])", true},
      // numbers: kinds and edges
      {"0", true}, {"-0", true}, {"0.0", true}, {"-0.0", true}, {"7", true}, {"-7", true},
      {"18446744073709551615", true}, {"18446744073709551616", true}, {"9223372036854775808", true},
      {"-9223372036854775808", true}, {"-9223372036854775809", true}, {"123456789012345678901234567890", true},
      {"1e3", true}, {"1E+3", true}, {"-1.25e-3", true}, {"0.1", true}, {"1.7976931348623157e308", true},
      {"2.2250738585072014e-308", true}, {"5e-324", true}, {"1e-400", false},
      // strings: escapes, \u, surrogate pairs, raw UTF-8
      {R"("\"\\\/\b\f\n\r\t")", true}, {R"("\u0041\u00e9\u20AC\uffff")", true}, {R"("\ud83d\ude00 \uD834\uDD1E")", true},
      {R"("a\u0000b")", true}, {"\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\"", true},
      // objects: key order and repeated keys
      {R"({"b": 1, "a": 2, "c": {"z": 0, "y": 1}})", true}, {R"({"a": 1, "b": 2, "a": 3})", true},
      {R"({"a": {"x": 1}, "a": [2], "a": "last"})", true}, {R"({"": 0, "\u00e9": 1})", true},
      // comments and whitespace between any two tokens
      {"// lead\n{\"a\": /* in */ 1, // line\n\"b\" /**/ : [/*x*/1/*y*/,/* z */2]}// no newline", true},
      {"/* a ** b **/ 1 /* tail */", true}, {"// cr ends it\r1", true}, {" \t\r\n[ \t\r\n1 \t\r\n] \t\r\n", true},
      // nesting: the builder hands the very deep to nlohmann
      {NestedArrays(150), true}, {NestedArrays(1000), false},
      // a byte order mark is nlohmann's
      {"\xEF\xBB\xBF{\"a\": 1}", false}, {"\xEF\xBB{}", false},
      // malformed: nlohmann's message, line and column
      {"", false}, {"  ", false}, {"// only a comment", false}, {"nul", false}, {"tru", false}, {"nulls", false},
      {"[1,]", false}, {R"({"a": 1,})", false}, {"[1 2]", false}, {R"({"a" 1})", false}, {"{a: 1}", false},
      {"[,]", false}, {"01", false}, {"-", false}, {"-x", false}, {"1.", false}, {"1.e3", false}, {"1e", false},
      {"1e+", false}, {"+1", false}, {".5", false}, {"1 2", false}, {"{} x", false}, {"[1]]", false},
      {"1e400", false}, {"-1e400", false}, {R"("open)", false}, {"\"tab\there\"", false},
      {R"("\x")", false}, {R"("\u12")", false}, {R"("\u12g4")", false}, {R"("\ud800")", false},
      {R"("\ud800\u0041")", false}, {R"("\ud800x")", false}, {R"("\udc00")", false}, {"\"\xC0\x80\"", false},
      {"\"\xED\xA0\x80\"", false}, {"\"\xF4\x90\x80\x80\"", false}, {"\"\xE2\x82\"", false}, {"\"\x80\"", false},
      {"/* open", false}, {"/x 1", false}, {"1 /", false}, {"// a\0b\n1"s, false}, {"/* a\0 */ 1"s, false},
      {"[1]\0"s, false}, {NestedArrays(150).substr(0, 200), false},
  };
  for (const auto& c : cases) {
    // Some cases are not valid UTF-8, and dump throws on those by default; the replace handler
    // keeps the label printable.
    const std::string label = "case: " + json(c.text).dump(-1, ' ', false, json::error_handler_t::replace);
    ExpectSameAsNlohmann(c.text, label);
    json direct;
    EXPECT_EQ(ParseJsonDirect(c.text, direct), c.direct) << label;
  }
}

TEST(JsonTextTest, IdenticalTellsApartWhatNlohmannsEqualityCallsEqual) {
  // Number pairs such as 1u and 1, or 0.0 and -0.0, are equal to nlohmann but differ in stored
  // type or sign. In the nested array pair, parsing stores unsigned numbers while the int literals
  // store signed ones. Different keys and empty containers of different kinds must be told apart
  // too.
  const std::pair<json, json> different[] = {
      {json(1u), json(1)},  {json(1), json(1.0)},   {json(0.0), json(-0.0)},
      {json::parse(R"({"a": 1})"), json::parse(R"({"b": 1})")}, {json::parse("[1, [2]]"), json::array({1, json::array({2})})},
      {json::parse(R"({"a": [{"b": 1}]})"), json::parse(R"({"a": [{"b": -1}]})")}, {json::array(), json::object()},
  };
  for (const auto& [a, b] : different) EXPECT_FALSE(IdenticalJson(a, b)) << a.dump() << " vs " << b.dump();
  const json deep = json::parse(R"({"a": [1, -2, 3.5, "x", null, {"b": [true]}]})");
  // Guards against a comparison that rejects everything: the dump and second parse keep each
  // number's kind.
  EXPECT_TRUE(IdenticalJson(deep, json::parse(deep.dump())));
}

// The readers see the same DOM whichever parser read a shipped file, and every shipped
// file takes the cheap path.
TEST(JsonTextTest, EveryShippedAssetReadsTheSameBothWays) {
  // Counted so that a directory with few or no JSON files cannot pass by skipping the loop body.
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(PALVO_ASSETS_DIR)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    json direct;
    // Must hold before the comparison below, which is only meaningful if the builder filled the
    // DOM.
    ASSERT_TRUE(ParseJsonDirect(text, direct)) << entry.path();
    EXPECT_TRUE(IdenticalJson(direct, json::parse(text, nullptr, true, true))) << entry.path();
    ++files;
  }
  EXPECT_GT(files, 100);
}

}  // namespace
