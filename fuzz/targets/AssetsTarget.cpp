// An asset file of any kind, loaded and validated beside a few shipped files it may
// refer to (a template to nest, a material, an animation clip, a configuration record).
#include <string_view>

#include "engine/assets/AssetDatabase.h"
#include "engine/object/Runtime.h"
#include "engine/render/RenderModule.h"
#include "engine/setup/EngineRuntime.h"
#include "engine/setup/StandardModules.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/targets/FuzzSupport.h"

namespace palvo_fuzz {

namespace fs = std::filesystem;

namespace {
const fs::path& Root() {
  static const fs::path root = [] {
    RegisterTypesOnce();
    const fs::path dir = Scratch("assets") / "assets";
    const fs::path shipped = PALVO_ASSETS_DIR;
    // Whichever of these the shipped assets still have; the input may name them.
    for (const char* rel : {"templates/parts/SmallCoin.json", "templates/level/Wall.json", "materials/wood.json",
                            "anim/demo_panel_float.json", "anim/demo_panel_controller.json", "config/prize_machine.json"}) {
      std::error_code ec;
      fs::create_directories((dir / rel).parent_path(), ec);
      fs::copy_file(shipped / rel, dir / rel, fs::copy_options::overwrite_existing, ec);
    }
    return dir;
  }();
  return root;
}
}  // namespace

int assets(const uint8_t* data, size_t size) {
  const fs::path& root = Root();
  WriteFile(root / "fuzz" / "input.json", std::string_view(reinterpret_cast<const char*>(data), size));
  engine::RuntimeOptions options;
  options.assetsDir = root;
  options.dataDir = root.parent_path() / "data";
  options.seed = 1;
  engine::EngineRuntime runtime(options);
  Quiet(runtime);
  engine::InstallStandardModules(runtime, true);
  engine::InstallRender(runtime, nullptr);
  runtime.Assets().ValidateAll();
  return 0;
}

}  // namespace palvo_fuzz
