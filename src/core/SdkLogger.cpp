/*
 * Gates the log output on one switch and prefixes the messages before the engine's log gets them.
 * The loggers read the switch through Enabled(), which returns a reference, so SetEnabledLogs
 * writes the very flag they test.
 */
#include "core/SdkLogger.h"

#include "engine/object/Runtime.h"
#include "engine/platform/Log.h"

namespace Vantor::AppSDK::Core {

namespace {
struct LoggerState {
  bool enabled = true;
};
// Per run, as every static facade's state; before any runtime exists logs stay on.
bool& Enabled() {
  static bool outside = true;
  engine::Runtime* rt = engine::Runtime::CurrentOrNull();
  // A value set while no runtime exists stays in the static and is not copied into a runtime,
  // whose own flag starts true.
  return rt ? rt->Statics<LoggerState>().enabled : outside;
}
}  // namespace

bool SdkLogger::EnabledLogs() { return Enabled(); }
void SdkLogger::SetEnabledLogs(bool enabled) { Enabled() = enabled; }

void SdkLogger::Info(const std::string& log) {
  if (Enabled()) engine::Log::Info("[Vantor] " + log);
}

void SdkLogger::Warning(const std::string& log) {
  if (Enabled()) engine::Log::Warning("[Vantor] [ERROR] " + log);
}

void SdkLogger::Exception(const std::string& log, const std::exception& e) {
  if (!Enabled()) return;
  Warning(log);
  engine::Log::Exception(e);
}

std::string SdkLogger::GetStringFromDict(const ObjectMap& map) {
  std::string out = "{";
  // The last entry gets its semicolon too: a = 1 and b = true give "{a:1;b:True;}".
  for (auto& [key, value] : map) out += key + ":" + ToText(value) + ";";
  return out + "}";
}

}  // namespace Vantor::AppSDK::Core
