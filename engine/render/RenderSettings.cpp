/*
 * Holds the scene's fog and ambient values in one state object and fills it from a scene's JSON
 * block. Applying a block resets the state first, then copies each readable key over its default,
 * so a missing or faulty value still leaves a complete state. Loader and fog snapshot both reach
 * the values through State(), which picks the current run's copy or a process-wide one.
 */
#include "engine/render/RenderSettings.h"

#include <fmt/format.h>

#include "engine/object/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Codec.h"

namespace engine {

namespace {

template <class V>
bool ReadSetting(const nlohmann::json& block, const char* key, V& out, const std::string& where) {
  if (!block.contains(key)) return false;
  SimpleReadContext ctx;
  // Decoding goes into a copy, so a value that fails part way leaves `out` untouched.
  V value = out;
  FieldCodec<V>::Read(value, block[key], ctx);
  if (ctx.ErrorCount() > 0) {
    Log::Error(fmt::format("{}: settings.{}: {}; the default is kept", where, key, ctx.Joined()));
    return false;
  }
  out = value;
  return true;
}

bool Known(const std::string& key) {
  static const char* const kKeys[] = {"fog",           "fogColor",       "fogMode",        "fogDensity",
                                      "fogStartDistance", "fogEndDistance", "ambientLight", "ambientSkyColor"};
  for (const char* k : kKeys)
    if (key == k) return true;
  return false;
}

}  // namespace

RenderSettingsState& RenderSettings::State() {
  static RenderSettingsState processWide;
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->Statics<RenderSettingsState>() : processWide;
}

void RenderSettings::ApplySceneSettings(const nlohmann::json& settings, const std::string& where) {
  Reset();
  if (settings.is_null()) return;
  if (!settings.is_object()) {
    Log::Error(fmt::format("{}: settings: expected an object, got {}", where, settings.dump()));
    return;
  }
  RegisterEnum<FogMode>("FogMode", {{"Linear", FogMode::Linear},
                                    {"Exponential", FogMode::Exponential},
                                    {"ExponentialSquared", FogMode::ExponentialSquared}});
  RenderSettingsState& s = State();
  ReadSetting(settings, "fog", s.fog, where);
  ReadSetting(settings, "fogColor", s.fogColor, where);
  ReadSetting(settings, "fogMode", s.fogMode, where);
  ReadSetting(settings, "fogDensity", s.fogDensity, where);
  ReadSetting(settings, "fogStartDistance", s.fogStartDistance, where);
  ReadSetting(settings, "fogEndDistance", s.fogEndDistance, where);
  // Both ambient keys write the same field and the later read wins: a block with both ends with
  // ambientLight's value, unless that one fails to read.
  ReadSetting(settings, "ambientSkyColor", s.ambientLight, where);
  ReadSetting(settings, "ambientLight", s.ambientLight, where);
  // rfind at position 0 is a starts-with test: "fogColour" is warned about, while "gravity" passes
  // silently.
  for (auto& [key, value] : settings.items())
    if ((key.rfind("fog", 0) == 0 || key.rfind("ambient", 0) == 0) && !Known(key))
      Log::Warning(fmt::format("{}: settings.{}: not a render setting (a misspelling?); ignored", where, key));
}

FogSettings RenderSettings::Fog() {
  const RenderSettingsState& s = State();
  FogSettings f;
  f.enabled = s.fog;
  f.color = s.fogColor;
  f.mode = s.fogMode;
  f.start = s.fogStartDistance;
  f.end = s.fogEndDistance;
  f.density = s.fogDensity;
  return f;
}

}  // namespace engine
