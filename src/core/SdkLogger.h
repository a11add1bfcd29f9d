#pragma once
// The framework's switchable logger: everything it writes carries "[Vantor] ",
// and all of it goes quiet when the settings switch logs off.
#include <exception>
#include <string>

#include "core/ObjectMap.h"

namespace Vantor::AppSDK::Core {

class SdkLogger {
 public:
  /// True until start-up applies the settings (per run).
  static bool EnabledLogs();
  static void SetEnabledLogs(bool enabled);

  /// "[Vantor] {log}" at information level.
  static void Info(const std::string& log);
  /// "[Vantor] [ERROR] {log}" at warning level (the text says ERROR; the level is warning).
  static void Warning(const std::string& log);
  /// Warning(log), then the exception record; nothing at all when logs are off.
  static void Exception(const std::string& log, const std::exception& e);
  /// "{key:value;key:value;}" in the map's order; "{}" for an empty map.
  static std::string GetStringFromDict(const ObjectMap& map);
};

}  // namespace Vantor::AppSDK::Core
