#pragma once
// What a play request answers: success, or why nothing changed. The player itself never
// logs; the component glue logs the message with the object's name.
#include <string>

namespace engine {

struct PlayResult {
  bool ok = true;
  std::string message;  ///< empty when ok

  static PlayResult Ok() { return {}; }
  static PlayResult Error(std::string text) { return {false, std::move(text)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace engine
