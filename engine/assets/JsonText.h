#pragma once
// JSON text (comments allowed) to nlohmann's DOM, cheaper than nlohmann's own parser
// for the files the game ships. The readers walk nlohmann::json, so the result must be
// the very DOM nlohmann gives: a direct builder takes the plain, valid case and hands
// anything else (an error, a byte order mark, very deep nesting, a float the converter
// refuses) to nlohmann, so every error message stays nlohmann's, line and column included.
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// The direct builder alone: true and `out` filled when it took the text; false when
/// nlohmann must decide (`out` then holds a partial value).
bool ParseJsonDirect(std::string_view text, nlohmann::json& out);

/// What nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true) gives, also
/// its exception on malformed text.
nlohmann::json ParseJsonText(std::string_view text);

/// The two DOMs are the same to the last detail: kinds (a 1 read as unsigned is not the
/// integer 1 nor the float 1.0, which nlohmann's == calls equal), float bits (-0.0),
/// key order and nesting.
bool IdenticalJson(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace engine
