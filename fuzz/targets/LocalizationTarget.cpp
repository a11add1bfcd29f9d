// A localization file's content, as start-up parses it, then every key of it looked up
// and formatted with arguments: texts come from data and must never break the game.
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/object/Runtime.h"
#include "engine/setup/EngineRuntime.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/targets/FuzzSupport.h"
#include "services/VantorLocalization.h"

namespace palvo_fuzz {

int localization(const uint8_t* data, size_t size) {
  RegisterTypesOnce();
  // A fresh run each time: the table lives in the run's storage.
  engine::EngineRuntime runtime{engine::RuntimeOptions{}};
  Quiet(runtime);
  using Vantor::Casual::SDK::VantorLocalization;
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  if (!VantorLocalization::ParseContent([](const std::string&) {}, content, "localization_fuzz")) return 0;
  const nlohmann::json table = nlohmann::json::parse(content, nullptr, false, true);
  if (!table.is_object()) return 0;
  for (const auto& item : table.items())
    if (auto text = VantorLocalization::GetLocalizationText(item.key()))
      (void)VantorLocalization::Format(*text, {"12", "\xE2\x82\xAC", "{0}"});
  // Patterns straight from the input too, with fewer arguments than markers.
  (void)VantorLocalization::Format(content, {"x"});
  return 0;
}

}  // namespace palvo_fuzz
