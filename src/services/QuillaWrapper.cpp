/*
 * Forwards level starts and ends to Quilla unchanged, except that the int score becomes a float
 * and the properties are null.
 */
#include "services/QuillaWrapper.h"

#include "services/Quilla.h"

namespace Vantor::AppSDK::Services {

void QuillaWrapper::OnGameStarted(const std::string& levelString) { Quilla::OnGameStarted(levelString); }

void QuillaWrapper::OnGameFinished(bool levelComplete, int score, const std::string& levelString) {
  Quilla::OnGameFinished(levelComplete, static_cast<float>(score), levelString, nullptr);
}

}  // namespace Vantor::AppSDK::Services
