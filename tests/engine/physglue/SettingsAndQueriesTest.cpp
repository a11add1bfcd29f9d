// The settings asset (layer names, collision matrix), layer masks, raycasts through
// the static facade, and collider fields in templates.
#include <filesystem>
#include <fstream>

#include "PhysicsScene.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"

namespace physglue_test {
namespace {

using namespace engine;
namespace fs = std::filesystem;

// A scratch assets folder, filled before the runtime is made.
struct ScratchAssets {
  // The process id and tag together keep apart folders of test processes running at once and of
  // fixtures in one process. Clearing first matters because a process that died early leaves its
  // folder behind and its id may come round again.
  explicit ScratchAssets(const std::string& tag) {
    dir = fs::temp_directory_path() / ("palvo_physglue_" + std::to_string(::getpid()) + "_" + tag);
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    fs::create_directories(dir / "templates");
  }
  ~ScratchAssets() { fs::remove_all(dir); }
  // The stream is a temporary, so the text is flushed and the file closed when the statement ends.
  // An ofstream makes no folders, so rel must lie under config or templates; elsewhere the write
  // would fail without a sound.
  void Write(const std::string& rel, const std::string& text) const { std::ofstream(dir / rel) << text; }
  fs::path dir;
};

// The ignored pair is written as (10, 8) while the tests ask for (8, 10), so loading must not
// depend on the order of the two layers.
const char* kSettings = R"({"type": "PhysicsSettings", "fields": {
  "gravity": [0, -5, 0],
  "layers": [{"layer": 0, "name": "Default"}, {"layer": 8, "name": "Player"}, {"layer": 10, "name": "Boulder"}],
  "ignoredCollisions": [{"a": 10, "b": 8}]
}})";

// Holds the scratch folder so that it exists before the runtime and outlives it.
struct WithAssets {
  WithAssets(const std::string& tag, std::vector<std::pair<std::string, std::string>> files) : assets(tag) {
    for (auto& [rel, text] : files) assets.Write(rel, text);
  }
  RuntimeOptions Options() const {
    RuntimeOptions o;
    o.assetsDir = assets.dir;
    return o;
  }
  ScratchAssets assets;
};

class SettingsTest : protected WithAssets, public PhysicsScene {
 protected:
  // Bases are built in the order they are listed, so the folder and its file exist when Options()
  // reads assets.dir. Swapping the two bases would read the path before it was constructed.
  SettingsTest() : WithAssets("settings", {{"config/physics_settings.json", kSettings}}), PhysicsScene(Options()) {}
};

TEST_F(SettingsTest, TheThrownBoulderPassesThroughThePlayerLayerButNotOthers) {
  EXPECT_EQ(Physics::gravity(), glm::vec3(0, -5, 0));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 10));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 10));

  Floor();
  // The lookup gives layer 8. The wall's near face is at 2 - 0.25 = 1.75, so a boulder of radius
  // 0.5 that did collide with it would stop with its centre near 1.25, well short of the 3 checked
  // below.
  Box("PlayerWall", {2, 1, 0}, {0.5f, 2, 4}, LayerMask::NameToLayer("Player"));
  Box("TownWall", {6, 1, 0}, {0.5f, 2, 4});
  // As the boulder level throws it: a carried trigger made solid, moved to layer 10,
  // given a body and pushed once with a continuous force over one step.
  GameObject* boulder = Object("Boulder", {0, 0.6f, 0});
  auto* sphere = boulder->AddComponent<SphereCollider>();
  sphere->SetRadius(0.5f);
  sphere->SetIsTrigger(true);
  // Steps run while the sphere is still a trigger without a body, so the changes that follow act
  // on a collider the world already holds.
  Seconds(0.1);
  sphere->SetIsTrigger(false);
  boulder->AddComponent<Rigidbody>()->AddForce(glm::vec3(1, 0, 0) * 400.0f, ForceMode::Force);
  boulder->SetLayer(LayerMask::NameToLayer("Boulder"));  // picked up at the next step
  // The largest x is kept, not the last one, because the boulder may roll back after hitting the
  // town's wall. With that face at 5.75 and a radius of 0.5 its centre should stop near 5.25,
  // which leaves 0.15 of slack below the limit.
  float farthest = 0;
  for (int i = 0; i < 60; ++i) {
    Seconds(1.0 / 60);
    farthest = std::max(farthest, Position(boulder).x);
  }
  EXPECT_GT(farthest, 3.0f);   // went through the player's wall
  EXPECT_LT(farthest, 5.4f);  // stopped by the town's wall (its face at 5.75)

  Physics::IgnoreLayerCollision(8, 10, false);
  // Set as (8, 10) and read as (10, 8): the matrix must stay symmetric when changed at run time
  // too.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 8));
}

TEST_F(SettingsTest, LayerNamesAndMasksComeFromTheSettings) {
  EXPECT_EQ(LayerMask::NameToLayer("Boulder"), 10);
  EXPECT_EQ(LayerMask::NameToLayer("Water"), -1);  // the asset names every named layer
  EXPECT_EQ(LayerMask::LayerToName(8), "Player");
  // Each known name adds the bit of its layer, here 256 + 1024 = 1280. An unknown name adds no bit
  // and logs an error, so the mask on the next line is still 256.
  EXPECT_EQ(LayerMask::GetMask("Player", "Boulder"), (1 << 8) | (1 << 10));
  EXPECT_EQ(LayerMask::GetMask("Player", "Nowhere"), 1 << 8);
  EXPECT_TRUE(t.Logged(LogLevel::Error, "LayerMask.GetMask: no layer is named \"Nowhere\""));
}

// This test has no fixture, so it does the set-up itself: types, files, runtime, physics. The
// scratch folder is declared before the runtime and is therefore removed after it.
TEST(PhysicsSettingsErrors, BadEntriesAreLoggedWithTheirPlaceAndSkipped) {
  RegisterEngineTypes();
  ScratchAssets assets("bad_settings");
  assets.Write("config/physics_settings.json", R"({"type": "PhysicsSettings", "fields": {
    "layers": [{"layer": 40, "name": "Far"}, {"layer": 9, "name": ""}, {"layer": 11, "name": "Boulder"},
               {"layer": 12, "name": "Boulder"}],
    "ignoredCollisions": [{"a": 3, "b": 4}, {"a": 10, "b": 99}]
  }})");
  palvo_test::TestRuntime t({assets.dir, {}, 0});
  InstallPhysics(t.rt);
  // Indices count places in the asset's own array, skipped entries included, so the duplicate is
  // layers[3] though two entries before it were dropped. Of two layers with one name the first
  // stays, hence 11 and not 12 below; the good pair (3, 4) survives its bad neighbour.
  const char* expected[] = {
      "config/physics_settings.json: layers[0].layer: 40 is not a layer (0..31); entry skipped",
      "config/physics_settings.json: layers[1].name: a layer name may not be empty; entry skipped",
      "config/physics_settings.json: layers[3].name: \"Boulder\" names two layers; entry skipped",
      "config/physics_settings.json: ignoredCollisions[1]: (10, 99) names a layer outside 0..31; entry skipped",
  };
  for (const char* e : expected) EXPECT_TRUE(t.Logged(LogLevel::Error, e)) << e;
  EXPECT_EQ(LayerMask::NameToLayer("Boulder"), 11);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 4));
}

// Runs against the project's real assets folder, so an edit there that renames layers 8 or 10, or
// lets them collide, fails here.
TEST(PhysicsSettingsShipped, TheProjectSettingsLoadCleanly) {
  RegisterEngineTypes();
  palvo_test::TestRuntime t({PALVO_ASSETS_DIR, {}, 0});
  InstallPhysics(t.rt);
  EXPECT_TRUE(t.rt.Assets().Errors().empty());
  EXPECT_EQ(LayerMask::NameToLayer("Boulder"), 10);
  EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 8));
}

class RaycastTest : public PhysicsScene {};

// Rays start at the origin, and each expected distance is a box's centre less half its width.
// Along +x the faces are Ignored 0.5 - 0.05 = 0.45, Gate 1 - 0.1 = 0.9, Wall 3 - 0.5 = 2.5 and Far
// 6 - 0.5 = 5.5; along -x the crate's is 4 - 0.5 = 3.5. Ignored is nearest but sits on layer 2,
// which the default mask leaves out.
TEST_F(RaycastTest, TheNearestColliderOnTheMaskIsHit) {
  GameObject* wall = Box("Wall", {3, 0, 0}, {1, 4, 4});
  GameObject* far = Box("Far", {6, 0, 0}, {1, 4, 4}, 9);
  Box("Gate", {1, 0, 0}, {0.2f, 4, 4}, 0, true);
  GameObject* ignored = Box("Ignored", {0.5f, 0, 0}, {0.1f, 4, 4}, 2);
  GameObject* crate = Object("Crate", {-4, 0, 0});
  // Without gravity the crate is still at y = 0 when the rays are cast after 0.1 s.
  crate->AddComponent<Rigidbody>()->SetUseGravity(false);
  Box("CrateModel", {-4, 0, 0}, {1, 1, 1}, 0, false, crate);
  Seconds(0.1);

  struct Case {
    const char* name;
    glm::vec3 direction;
    int mask;
    QueryTriggerInteraction triggers;
    float distance;  // < 0: no hit
    const char* collider;
  };
  const Case cases[] = {
      {"triggers hit by default", {1, 0, 0}, Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, 0.9f, "Gate"},
      {"triggers ignored", {1, 0, 0}, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, 2.5f, "Wall"},
      {"mask of layer 9 only", {1, 0, 0}, 1 << 9, QueryTriggerInteraction::UseGlobal, 5.5f, "Far"},
      {"empty mask", {1, 0, 0}, 0, QueryTriggerInteraction::UseGlobal, -1, ""},
      {"every layer", {1, 0, 0}, Physics::AllLayers, QueryTriggerInteraction::Ignore, 0.45f, "Ignored"},
      {"a body's child collider", {-1, 0, 0}, Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, 3.5f, "CrateModel"},
      {"nothing that way", {0, 1, 0}, Physics::AllLayers, QueryTriggerInteraction::Collide, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = Physics::Raycast({0, 0, 0}, c.direction, 100, c.mask, c.triggers);
    if (c.distance < 0) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_EQ(hit->collider->gameObject().name(), c.collider);
    // The normal must point back along the ray, since the boxes are met square on.
    EXPECT_NEAR(glm::dot(hit->normal, c.direction), -1.0f, 1e-4f);
  }
  auto hit = Physics::Raycast({0, 0, 0}, {-1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody, Body(crate));
  // The collider is on the child CrateModel, yet the hit's transform is that of the object holding
  // the body.
  EXPECT_EQ(hit->transform, &crate->transform());
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 2.0f, 1 << 0, QueryTriggerInteraction::Ignore));  // too short
  (void)wall;
  (void)far;
  (void)ignored;
}

const char* kCrate = R"({"root": {"name": "Crate", "layer": 10, "position": [0, 2, 0],
  "components": [
    {"type": "Rigidbody", "fields": {"mass": 3, "drag": 0.5, "useGravity": false, "isKinematic": true,
                                     "constraints": ["FreezePositionY", "FreezeRotation"],
                                     "interpolation": "Interpolate"}},
    {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 0.5, 0], "size": [2, 1, 2]}}
  ],
  "children": [{"name": "Handle", "position": [0, 1, 0], "components": [
    {"type": "SphereCollider", "fields": {"radius": 0.25, "center": [0, 0.1, 0]}},
    {"type": "CapsuleCollider", "fields": {"radius": 0.2, "height": 1.5, "direction": 2, "enabled": false}}
  ]}]}})";

// The constraint is a single string here, where the crate above gives a list; the name itself is
// what must be refused.
const char* kBroken = R"({"root": {"name": "Broken", "components": [
  {"type": "Rigidbody", "fields": {"constraints": "FreezeSideways"}}]}})";

class TemplateTest : protected WithAssets, public PhysicsScene {
 protected:
  TemplateTest()
      : WithAssets("templates", {{"templates/crate.json", kCrate}, {"templates/broken.json", kBroken}}),
        PhysicsScene(Options()) {}
};

TEST_F(TemplateTest, ColliderAndBodyFieldsLoadAndCloneAndTheCloneEntersTheWorld) {
  GameObject* tpl = t.rt.Assets().LoadTemplate("templates/crate");
  ASSERT_TRUE(tpl);
  EXPECT_TRUE(t.rt.Assets().Errors().empty());
  EXPECT_EQ(module->ColliderCount(), 0u);  // templates never wake

  GameObject* clone = Instantiate(*tpl);
  // The same checks run on both objects: a failure under "template" points to loading, one under
  // "clone" alone points to copying.
  for (GameObject* go : {tpl, clone}) {
    SCOPED_TRACE(go == tpl ? "template" : "clone");
    auto* rb = go->GetComponent<Rigidbody>();
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->mass(), 3.0f);
    EXPECT_EQ(rb->drag(), 0.5f);
    EXPECT_FALSE(rb->useGravity());
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(rb->interpolation(), RigidbodyInterpolation::Interpolate);
    auto* box = go->GetComponent<BoxCollider>();
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->center(), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(box->size(), glm::vec3(2, 1, 2));
    GameObject& handle = go->transform().GetChild(0)->gameObject();
    EXPECT_EQ(handle.GetComponent<SphereCollider>()->radius(), 0.25f);
    auto* capsule = handle.GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->height(), 1.5f);
    EXPECT_EQ(capsule->direction(), 2);
    EXPECT_FALSE(capsule->enabled());
    EXPECT_EQ(go->layer(), 10);
  }
  EXPECT_TRUE(Body(clone)->IsInWorld());
  EXPECT_FALSE(Body(tpl)->IsInWorld());
  // The two trees hold six colliders. The template's three stay out, which leaves the clone's box
  // and sphere.
  EXPECT_EQ(module->ColliderCount(), 2u);  // the disabled capsule stays out
  // The clone's box is a trigger whose top is at 2 + 0.5 + 0.5 = 3, below the top of the handle's
  // sphere, so the ray meets the sphere first.
  auto hit = Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Physics::AllLayers);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, clone->transform().GetChild(0)->gameObject().GetComponent<SphereCollider>());
  EXPECT_EQ(hit->rigidbody, Body(clone));
  EXPECT_NEAR(hit->point.y, 3.35f, 1e-3f);  // handle at y 3, centre 0.1 up, radius 0.25
}

TEST_F(TemplateTest, AnUnknownConstraintIsReportedWithItsPlace) {
  t.rt.Assets().LoadTemplate("templates/broken");
  std::string all;
  for (auto& e : t.rt.Assets().Errors()) all += e.ToString() + "\n";
  // The errors are joined and searched for a part of the text, so other entries or extra words
  // around the message do not break the test.
  EXPECT_NE(all.find("templates/broken.json: Broken: Rigidbody.constraints: unknown RigidbodyConstraints value \"FreezeSideways\""),
            std::string::npos)
      << all;
}

}  // namespace
}  // namespace physglue_test
