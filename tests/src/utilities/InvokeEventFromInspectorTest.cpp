// The event raiser's shake field names the virtual-camera shake controller itself: data
// that points at the shake's object finds the controller, not the impulse source that
// comes first on that object.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/setup/EngineTypes.h"
#include "feedback/VirtualCameraShakeController.h"
#include "support/TestRuntime.h"
#include "utilities/VantorInvokeEventFromInspector.h"

namespace {

namespace fs = std::filesystem;
using Vantor::Casual::SDK::VantorInvokeEventFromInspector;
using Vantor::Casual::SDK::VirtualCameraShakeController;

// The test goes through the real load path: it writes a small template to disk, loads and
// instantiates it, then compares what the invoker's field resolved to with the controller looked
// up directly on the Shake object.
TEST(InvokeEventFromInspectorTest, TheShakeFieldFindsTheControllerOnTheShakesObject) {
  // The template names its components by type string, so both sets of types are registered before
  // anything is loaded.
  engine::RegisterEngineTypes();
  palvo::RegisterGameTypes();
  // The process id keeps test processes running at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("palvo_invoke_" + std::to_string(::getpid()));
  fs::create_directories(dir / "templates");
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // template is complete on disk before it is loaded.
  std::ofstream(dir / "templates/invoker.json") << R"({"root": {"name": "Root", "children": [
    {"id": "shake", "name": "Shake", "components": [
      {"type": "ImpulseSource"}, {"type": "VirtualCameraShakeController"}]},
    {"name": "Invoker", "components": [
      {"type": "VantorInvokeEventFromInspector", "fields": {"VirtualCameraShakeController": "#shake"}}]}]}})";
  {
    // The inner block ends the runtime's life before the directory it reads its assets from is
    // removed.
    engine::RuntimeOptions o;
    o.assetsDir = dir;
    palvo_test::TestRuntime t(o);
    engine::GameObject* templ = t.rt.Assets().LoadTemplate("templates/invoker");
    ASSERT_NE(templ, nullptr);
    engine::GameObject* root = engine::Instantiate(*templ);
    auto* invoker = root->transform().Find("Invoker")->gameObject().GetComponent<VantorInvokeEventFromInspector>();
    auto* shake = root->transform().Find("Shake")->gameObject().GetComponent<VirtualCameraShakeController>();
    ASSERT_TRUE(invoker && shake);
    EXPECT_EQ(static_cast<engine::Behaviour*>(invoker->VirtualCameraShakeController.Get()),
              static_cast<engine::Behaviour*>(shake));
  }
  fs::remove_all(dir);
}

}  // namespace
