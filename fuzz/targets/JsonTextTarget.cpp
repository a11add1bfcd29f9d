// The asset database's JSON reader against nlohmann's parser on the same bytes: where the
// direct builder takes a text, nlohmann must take it too and give the very same DOM; and
// the reader as a whole must give nlohmann's DOM or nlohmann's message. Any difference
// aborts, so the fuzzer keeps the input.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/assets/JsonText.h"
#include "fuzz/FuzzTargets.h"

namespace palvo_fuzz {

namespace {
using nlohmann::json;

[[noreturn]] void Differs(const char* what) {
  std::fprintf(stderr, "jsontext: %s\n", what);
  std::abort();
}
}  // namespace

int jsontext(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  json want;
  std::string wantError;
  try {
    want = json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const json::exception& e) {
    wantError = e.what();
  }

  json direct;
  if (engine::ParseJsonDirect(text, direct)) {
    if (!wantError.empty()) Differs("the direct builder took a text nlohmann rejects");
    if (!engine::IdenticalJson(direct, want)) Differs("the direct builder's DOM is not nlohmann's");
  }

  json got;
  std::string gotError;
  try {
    got = engine::ParseJsonText(text);
  } catch (const json::exception& e) {
    gotError = e.what();
  }
  if (gotError != wantError) Differs("the reader's message is not nlohmann's");
  if (!engine::IdenticalJson(got, want)) Differs("the reader's DOM is not nlohmann's");
  return 0;
}

}  // namespace palvo_fuzz
