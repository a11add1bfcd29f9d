// AssetRef: templates named by data load when first asked for, once, and report a
// broken target as an eager reference would, at first use and at validation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetRef.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Runtime.h"
#include "support/TestRuntime.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Puts a lazy reference inside a list record, so the tests cover copies of the record and error
// paths such as looks[0].body.
struct LazyLook {
  AssetRef<GameObject> body;
  static void Describe(TypeBuilder<LazyLook>& t) { t.Field("body", &LazyLook::body); }
};

// The same target named both ways, so the two reports can be compared.
class LazyCatalogue : public ScriptableObject {
 public:
  static void Describe(TypeBuilder<LazyCatalogue>& t) {
    t.Base<ScriptableObject>();
    t.Field("eager", &LazyCatalogue::eager);
    t.Field("lazy", &LazyCatalogue::lazy);
    t.Field("looks", &LazyCatalogue::looks);
  }
  Ref<GameObject> eager;
  AssetRef<GameObject> lazy;
  std::vector<LazyLook> looks;
};

// The component counterpart of the catalogue: it lives on a template's object, so its reference
// goes through cloning and its errors carry an object path.
class LazyHolder : public Behaviour {
 public:
  static void Describe(TypeBuilder<LazyHolder>& t) {
    t.Base<Behaviour>();
    t.Field("model", &LazyHolder::model);
  }
  AssetRef<GameObject> model;
};

class AssetRefTest : public ::testing::Test {
 protected:
  // Describes both types before JSON names them, and writes two sound templates that the tests
  // share. No folder is created first, because Write makes the parents it needs.
  void SetUp() override {
    TypeOf<LazyCatalogue>();
    TypeOf<LazyHolder>();
    dir_ = fs::temp_directory_path() / ("palvo_assetref_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Write("templates/hat.json", R"({"root": {"name": "Hat"}})");
    Write("templates/coat.json", R"({"root": {"name": "Coat"}})");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((dir_ / rel).parent_path());
    std::ofstream(dir_ / rel) << text;
  }
  // Measures loading from outside: the tests count one root object in the template scene for each
  // template loaded, so the number shows whether a reference has loaded its target yet.
  static size_t Templates(palvo_test::TestRuntime& t) { return t.rt.TemplateScene().GetRootGameObjects().size(); }
  // Keeps the order of the messages, on which the text comparison of eager and lazy reports
  // depends.
  static std::string AllErrors(AssetDatabase& db) {
    std::string all;
    for (auto& e : db.Errors()) all += e.ToString() + "\n";
    return all;
  }
  fs::path dir_;
};

TEST_F(AssetRefTest, LoadsOnFirstUseOnceForEveryCopy) {
  Write("config/catalogue.json", R"({"type": "LazyCatalogue", "fields": {
    "lazy": "@templates/hat", "looks": [{"body": "@templates/coat"}, {"body": "@templates/hat"}, {"body": null}]}})");
  palvo_test::TestRuntime t({dir_, {}, 0});
  auto* cat = t.rt.Assets().Load<LazyCatalogue>("config/catalogue");
  ASSERT_NE(cat, nullptr);
  EXPECT_EQ(Templates(t), 0u) << "reading the catalogue loads none of the templates it names";
  EXPECT_FALSE(cat->lazy.Tried());
  EXPECT_EQ(cat->lazy.Path(), "templates/hat");

  // A copy of a record (as lookups hand out) shares the load with the catalogue.
  LazyLook copy = cat->looks[0];
  GameObject* coat = copy.body.Get();
  ASSERT_NE(coat, nullptr);
  EXPECT_EQ(coat->name(), "Coat");
  EXPECT_EQ(Templates(t), 1u) << "only the one asked for";
  // The catalogue's own field has not been asked for anything yet; it counts as tried because its
  // copy was.
  EXPECT_TRUE(cat->looks[0].body.Tried());
  EXPECT_EQ(cat->looks[0].body.Get(), coat);

  // Two fields naming one template load it once.
  GameObject* hat = cat->lazy.Get();
  ASSERT_NE(hat, nullptr);
  EXPECT_EQ(cat->looks[1].body.Get(), hat);
  EXPECT_EQ(&*cat->lazy, hat);
  // Three fields name a template but only two templates are named, hat twice and coat once, so the
  // count stops at 2.
  EXPECT_EQ(Templates(t), 2u);
  EXPECT_FALSE(cat->looks[2].body) << "null names nothing";
  EXPECT_TRUE(t.rt.Assets().Errors().empty()) << AllErrors(t.rt.Assets());
}

TEST_F(AssetRefTest, BrokenTargetReportsAsAnEagerReferenceAtFirstUseAndOnce) {
  struct Case {
    const char* name;
    const char* target;      // what templates/target.json holds; null: no such file
    const char* targetError; // the database's own message about the target
  };
  const Case cases[] = {
      {"missing file", nullptr, "templates/target: missing file: no template at this resource path"},
      {"not JSON", "{\"root\": {\"name\": ,}}", "templates/target.json: not valid JSON"},
      {"not a template", R"({"type": "LazyCatalogue", "fields": {}})", "templates/target.json: not a template"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left, so that the case with a null target really has no file.
    // Removing a file that does not exist is not an error.
    fs::remove(dir_ / "templates/target.json");
    if (c.target) Write("templates/target.json", c.target);
    Write("config/eager.json", R"({"type": "LazyCatalogue", "fields": {"eager": "@templates/target"}})");
    Write("config/lazy.json", R"({"type": "LazyCatalogue", "fields": {"lazy": "@templates/target"}})");
    palvo_test::TestRuntime t({dir_, {}, 0});
    AssetDatabase& db = t.rt.Assets();
    db.Load<LazyCatalogue>("config/eager");
    const std::string eager = AllErrors(db);
    // Pins down the eager report first. Without this, two empty reports would pass the comparison
    // further down.
    ASSERT_NE(eager.find("config/eager.json: LazyCatalogue.eager: reference \"@templates/target\": no GameObject asset there"),
              std::string::npos)
        << eager;
    ASSERT_NE(eager.find(c.targetError), std::string::npos) << eager;
    // Empties the list so that what follows holds only messages caused by the lazy reference.
    db.ClearErrors();

    auto* cat = db.Load<LazyCatalogue>("config/lazy");
    ASSERT_NE(cat, nullptr);
    EXPECT_TRUE(db.Errors().empty()) << "nothing is said before the template is needed: " << AllErrors(db);
    EXPECT_EQ(cat->lazy.Get(), nullptr);
    // The second call must also give null and add no message; a repeat would break the exact
    // comparison below.
    EXPECT_EQ(cat->lazy.Get(), nullptr);
    std::string expected = eager;
    // Turns the eager report into the one wanted from the lazy field, in both file and field name:
    // "config/eager.json: LazyCatalogue.eager" becomes "config/lazy.json: LazyCatalogue.lazy". The
    // loop ends because "lazy" does not contain the text being searched for, whose length is the
    // 5.
    for (size_t at; (at = expected.find("eager")) != std::string::npos;) expected.replace(at, 5, "lazy");
    EXPECT_EQ(AllErrors(db), expected) << "the same messages, once, naming the lazy field";
    EXPECT_TRUE(t.Logged(LogLevel::Error, "config/lazy.json: LazyCatalogue.lazy: reference \"@templates/target\""));
  }
}

TEST_F(AssetRefTest, ValidationLoadsEveryReferenceAndReportsEachBrokenOne) {
  // Sound and broken targets alternate: hat and coat exist, gone and lost do not. The broken ones
  // sit at looks[0] and looks[2], so validation has to go on after a failure and keep the indices
  // right.
  Write("config/catalogue.json", R"({"type": "LazyCatalogue", "fields": {
    "lazy": "@templates/hat", "looks": [{"body": "@templates/gone"}, {"body": "@templates/coat"}, {"body": "@templates/lost"}]}})");
  Write("templates/stand.json", R"({"root": {"name": "Stand", "components": [{"type": "LazyHolder", "fields": {"model": "@templates/away"}}]}})");
  palvo_test::TestRuntime t({dir_, {}, 0});
  const std::vector<AssetError> errors = t.rt.Assets().ValidateAll();
  std::string all;
  for (auto& e : errors) all += e.ToString() + "\n";
  for (const char* message : {
           "config/catalogue.json: LazyCatalogue.looks[0].body: reference \"@templates/gone\": no GameObject asset there",
           "config/catalogue.json: LazyCatalogue.looks[2].body: reference \"@templates/lost\": no GameObject asset there",
           "templates/stand.json: Stand: LazyHolder.model: reference \"@templates/away\": no GameObject asset there",
       })
    EXPECT_NE(all.find(message), std::string::npos) << message << "\nin:\n" << all;
  auto* cat = t.rt.Assets().Load<LazyCatalogue>("config/catalogue");
  ASSERT_NE(cat, nullptr);
  // Nothing in this test has asked for the coat, so Tried can only be true through validation.
  EXPECT_TRUE(cat->looks[1].body.Tried()) << "validation loaded the sound ones too";
  EXPECT_NE(cat->looks[1].body.Get(), nullptr);

  // A run validated twice reports again (the first validation's slots are not spent).
  EXPECT_EQ(t.rt.Assets().ValidateAll().size(), errors.size());
}

TEST_F(AssetRefTest, CloningSharesTheLoadAndWritingNamesThePathWithoutLoading) {
  Write("templates/stand.json", R"({"root": {"name": "Stand", "components": [{"type": "LazyHolder", "fields": {"model": "@templates/hat"}}]}})");
  palvo_test::TestRuntime t({dir_, {}, 0});
  GameObject* stand = t.rt.Assets().LoadTemplate("templates/stand");
  ASSERT_NE(stand, nullptr);
  auto* original = stand->GetComponent<LazyHolder>();
  WriteContext wc;
  const FieldInfo* field = TypeOf<LazyHolder>().FindField("model");
  EXPECT_EQ(field->typeName, "AssetRef<GameObject>");
  // The written form is the path with its leading @, the same text the file held, so no template
  // is needed to produce it.
  EXPECT_EQ(field->write(static_cast<Object*>(original), wc), json("@templates/hat"));
  EXPECT_FALSE(original->model.Tried()) << "writing loads nothing";

  // Cloned while the reference is still unloaded, so the clone must take over the shared load
  // state and not a finished result.
  auto* copy = t.rt.Instantiate(*stand)->GetComponent<LazyHolder>();
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->model.Tried());
  GameObject* hat = copy->model.Get();
  ASSERT_NE(hat, nullptr);
  EXPECT_EQ(original->model.Get(), hat) << "the clone's load serves the template too";

  // An object the program sets inside a cloned tree follows the clone, as Ref does.
  original->model = stand;
  GameObject* clone = t.rt.Instantiate(*stand);
  EXPECT_EQ(clone->GetComponent<LazyHolder>()->model.Get(), clone);
  // An object set by the program has no asset path to write, but the field must still not come out
  // as null.
  EXPECT_NE(field->write(static_cast<Object*>(original), wc), json(nullptr));
}

TEST_F(AssetRefTest, OnlyAssetPathsAreAccepted) {
  // "me" is a real id in this file, so the first refusal is about the kind of reference and not
  // about a missing target.
  Write("templates/bad.json", R"({"root": {"name": "Bad", "id": "me", "children": [
    {"name": "Local", "components": [{"type": "LazyHolder", "fields": {"model": "#me"}}]},
    {"name": "Number", "components": [{"type": "LazyHolder", "fields": {"model": 3}}]}]}})");
  palvo_test::TestRuntime t({dir_, {}, 0});
  // A refused field does not cost the template: the object is still returned, and both errors are
  // reported from one load.
  ASSERT_NE(t.rt.Assets().LoadTemplate("templates/bad"), nullptr);
  EXPECT_TRUE(t.Logged(LogLevel::Error, "templates/bad.json: Bad/Local: LazyHolder.model: reference \"#me\" must name an asset (@path)"));
  EXPECT_TRUE(t.Logged(LogLevel::Error, "templates/bad.json: Bad/Number: LazyHolder.model: expected an asset reference"));
}

}  // namespace
