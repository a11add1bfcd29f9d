#pragma once
// The game's side of the publisher's light kit: level starts and ends, nothing
// else. Returns at once; the kit buffers and writes in the background.
#include <string>

namespace Vantor::AppSDK::Services {

class QuillaWrapper {
 public:
  static void OnGameStarted(const std::string& levelString);
  /// The score goes to the kit as a floating-point number, with no extra properties.
  static void OnGameFinished(bool levelComplete, int score, const std::string& levelString);
};

}  // namespace Vantor::AppSDK::Services
