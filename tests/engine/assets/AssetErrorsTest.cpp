/*
 * Exercises how asset files are loaded, refused and indexed, using real files in a temporary
 * folder. Each test writes its JSON, then builds a TestRuntime on that folder, and checks returned
 * objects, the database's error list or the log. Probe, Entry and ProbeConfig supply the described
 * fields that the JSON sets by name, including run-time ones that data may not set. The fixture
 * describes the types before a test body runs and deletes the folder after it, when the runtimes
 * local to that body are already gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Runtime.h"
#include "support/TestRuntime.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

enum class Mood { Calm, Angry };

// A record held by value in Probe's list, so errors inside it must carry an index as well as a
// field name. Its run-time field shows that the refusal of data reaches nested records, not just
// components.
struct Entry {
  std::string label;
  int count = 0;
  static void Describe(TypeBuilder<Entry>& t) {
    t.Field("label", &Entry::label);
    t.Field("count", &Entry::count);
    t.Field("seen", &Entry::seen).RunTime();
  }
  bool seen = false;
};

class Probe : public Behaviour {
 public:
  static void Describe(TypeBuilder<Probe>& t) {
    // Data spells a Mood by these strings. A string outside the list, such as "Sleepy", is
    // reported as an unknown Mood value.
    RegisterEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    t.Base<Behaviour>();
    t.Field("speed", &Probe::speed);
    t.Field("mood", &Probe::mood);
    t.Field("target", &Probe::target);
    t.Field("entries", &Probe::entries);
    t.Field("tint", &Probe::tint);
    // RunTime marks state that belongs to the program: a file that sets it gets an error, yet the
    // field can still be written out and is carried into clones.
    t.Field("hits", &Probe::hits).RunTime();
  }
  float speed = 0;
  int hits = 0;  // run-time state
  Mood mood = Mood::Calm;
  Ref<GameObject> target;
  std::vector<Entry> entries;
  glm::vec4 tint{1};
};

// The asset counterpart of Probe: a typed record loaded from its own file, with a reference to
// another of its kind so that one load can lead to a second.
class ProbeConfig : public ScriptableObject {
 public:
  static void Describe(TypeBuilder<ProbeConfig>& t) {
    t.Base<ScriptableObject>();
    t.Field("level", &ProbeConfig::level);
    t.Field("next", &ProbeConfig::next);
    t.Field("visits", &ProbeConfig::visits).RunTime();
  }
  int level = 0;
  int visits = 0;  // run-time state
  Ref<ProbeConfig> next;
};

class AssetErrorsTest : public ::testing::Test {
 protected:
  // The TypeOf results are dropped because the calls matter for their effect: the types are
  // described before any JSON names them as strings. The process id and test name in the folder
  // name keep test processes running side by side out of each other's files.
  void SetUp() override {
    TypeOf<Probe>();
    TypeOf<ProbeConfig>();
    dir_ = fs::temp_directory_path() / ("palvo_assets_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "templates");
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Opening the stream truncates, so writing the same path again replaces the file. The temporary
  // stream closes at the end of the statement, so the text is complete before a runtime reads it.
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((dir_ / rel).parent_path());
    std::ofstream(dir_ / rel) << text;
  }
  fs::path dir_;
};

struct BrokenCase {
  const char* name;
  const char* file;  // written as templates/broken.json unless it names another
  const char* expected;  // all fragments must be in one message
};

// The expected strings fix the shape of a message: file, object path from the root, then type and
// field. Take entries [{"label": "x"}, {"count": "two"}]: the second record is the bad one and
// indices start at zero, so the field reads Probe.entries[1].count. Numbers fail at two stages:
// 1e53 and 3000000000 are valid JSON but do not fit the int field, while 1e400 does not fit a
// double and the whole file is rejected as JSON.
TEST_F(AssetErrorsTest, EveryBrokenFileNamesFileObjectAndField) {
  const BrokenCase cases[] = {
      {"unknown type", R"({"root": {"name": "A", "components": [{"type": "Nope"}]}})",
       "templates/broken.json: A: Nope: unknown component type Nope"},
      {"unknown field", R"({"root": {"name": "A", "components": [{"type": "Probe", "fields": {"sped": 1}}]}})",
       "templates/broken.json: A: Probe.sped: unknown field of Probe"},
      {"wrong value type", R"({"root": {"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "fields": {"speed": "fast"}}]}]}})",
       "templates/broken.json: A/B: Probe.speed: expected a number"},
      {"bad enum name", R"({"root": {"name": "A", "components": [{"type": "Probe", "fields": {"mood": "Sleepy"}}]}})",
       "A: Probe.mood: unknown Mood value \"Sleepy\""},
      {"nested record field", R"({"root": {"name": "A", "components": [{"type": "Probe", "fields": {"entries": [{"label": "x"}, {"count": "two"}]}}]}})",
       "A: Probe.entries[1].count: expected an integer"},
      {"whole number beyond the field's type", R"({"root": {"name": "A", "components": [{"type": "Probe", "fields": {"entries": [{"count": 1e53}]}}]}})",
       "A: Probe.entries[0].count: 1e+53 is out of range (-2147483648 to 2147483647)"},
      {"integer beyond the field's type", R"({"root": {"name": "A", "components": [{"type": "Probe", "fields": {"entries": [{"count": 3000000000}]}}]}})",
       "A: Probe.entries[0].count: 3000000000 is out of range"},
      {"dangling reference", R"({"root": {"name": "A", "components": [{"type": "Probe", "fields": {"target": "#ghost"}}]}})",
       "A: Probe.target: dangling reference \"#ghost\""},
      {"missing template", R"({"root": {"name": "A", "children": [{"instance": "templates/nowhere"}]}})",
       "instance of \"templates/nowhere\": no such template"},
      {"not json", "{\"root\": {\"name\": \"A\",,}}", "templates/broken.json: not valid JSON"},
      {"bad colour", R"({"root": {"name": "A", "components": [{"type": "Probe", "fields": {"tint": "#12"}}]}})",
       "A: Probe.tint: bad colour"},
      {"unknown key", R"({"root": {"name": "A", "positon": [0, 0, 0]}})", "A: unknown key \"positon\""},
      {"number beyond double range", R"({"root": {"name": "A", "position": [1e400, 0, 0]}})",
       "templates/broken.json: not valid JSON"},
      {"name not a string", R"({"root": {"name": "A", "children": [{"name": 7}]}})",
       "templates/broken.json: A: \"name\" must be a string, got 7"},
      {"override path not a string", R"({"root": {"name": "A", "children": [{"instance": "templates/leaf", "overrides": [{"path": 3}]}]}})",
       "overrides[0]: \"path\" must be a string"},
  };
  // The override case needs an instance target that exists; otherwise the missing template would
  // be an error of its own beside the bad path.
  Write("templates/leaf.json", R"({"root": {"name": "Leaf"}})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write("templates/broken.json", c.file);
    // A fresh runtime for each case, built after its file is written, keeps the errors and the
    // loaded template of the previous broken.json out of this one.
    palvo_test::TestRuntime t({dir_, {}, 0});
    t.rt.Assets().LoadTemplate("templates/broken");
    std::string all;
    for (auto& e : t.rt.Assets().Errors()) all += e.ToString() + "\n";
    // Each expected text is looked for as one unbroken substring of the joined messages, so a case
    // may leave out the file name or the tail of a message.
    EXPECT_NE(all.find(c.expected), std::string::npos) << all;
    EXPECT_TRUE(t.Logged(LogLevel::Error, c.expected));
  }
}

TEST_F(AssetErrorsTest, RunTimeFieldsAreRefusedByDataAndStillReadAndCloned) {
  // Every way data sets a field: a component entry, an instance's override, a record
  // inside a list, a configuration asset. Each names file, object and field; the
  // other fields of the entry still load.
  Write("templates/leaf.json", R"({"root": {"name": "Leaf", "components": [{"type": "Probe"}]}})");
  Write("config/probe.json", R"({"type": "ProbeConfig", "fields": {"level": 2, "visits": 9}})");
  Write("templates/state.json", R"({"root": {"name": "A", "children": [
    {"name": "B", "components": [{"type": "Probe", "fields": {"speed": 3, "hits": 7}}]},
    {"name": "C", "components": [{"type": "Probe", "fields": {"entries": [{"label": "x", "seen": true}]}}]},
    {"instance": "templates/leaf", "overrides": [{"component": "Probe", "fields": {"hits": 8, "speed": 4}}]}]}})");
  palvo_test::TestRuntime t({dir_, {}, 0});
  // This load also brings in the leaf template through the instance entry. Nothing in state.json
  // refers to the configuration asset, so that one is loaded separately below.
  GameObject* a = t.rt.Assets().LoadTemplate("templates/state");
  ASSERT_NE(a, nullptr);
  auto* config = t.rt.Assets().Load<ProbeConfig>("config/probe");
  ASSERT_NE(config, nullptr);
  // The refused override is reported against state.json and A/Leaf, since the offending value
  // stands there and not in leaf.json.
  const char* refused[] = {
      "templates/state.json: A/B: Probe.hits: run-time state of Probe: the game sets it, data cannot",
      "templates/state.json: A/C: Probe.entries[0].seen: run-time state of Entry",
      "templates/state.json: A/Leaf: Probe.hits: run-time state of Probe",
      "config/probe.json: ProbeConfig.visits: run-time state of ProbeConfig",
  };
  for (const char* message : refused) EXPECT_TRUE(t.Logged(LogLevel::Error, message)) << message;
  auto* b = a->transform().Find("B")->gameObject().GetComponent<Probe>();
  auto* leaf = a->transform().Find("Leaf")->gameObject().GetComponent<Probe>();
  // The file asked for 7 and the field keeps its default 0, while speed 3 from the same entry is
  // applied. The override behaves alike: hits 8 is dropped and speed 4 is kept.
  EXPECT_EQ(b->hits, 0);
  EXPECT_EQ(b->speed, 3.0f);
  EXPECT_EQ(leaf->hits, 0);
  EXPECT_EQ(leaf->speed, 4.0f);
  EXPECT_FALSE(a->transform().Find("C")->gameObject().GetComponent<Probe>()->entries.at(0).seen);
  EXPECT_EQ(config->visits, 0);
  EXPECT_EQ(config->level, 2);

  // The program's own state stays readable (the drive's get) and goes with a clone.
  b->hits = 5;
  WriteContext wc;
  // The field is reached through its description, as generic code would do it, with the object
  // passed as its Object base.
  EXPECT_EQ(TypeOf<Probe>().FindField("hits")->write(static_cast<Object*>(b), wc), json(5));
  EXPECT_EQ(t.rt.Instantiate(b->gameObject())->GetComponent<Probe>()->hits, 5);
}

TEST_F(AssetErrorsTest, DeepNestingIsBoundedWithAClearError) {
  // Builds balanced JSON by repetition. With one level it would read {"root": {"name": "n",
  // "children": [{}]}}. At 20000 levels it lies far beyond the limit of 256, so a reader that
  // followed every level would recurse that deep.
  std::string deep = R"({"root": )";
  const int levels = 20000;
  for (int i = 0; i < levels; ++i) deep += R"({"name": "n", "children": [)";
  deep += "{}";
  for (int i = 0; i < levels; ++i) deep += "]}";
  deep += "}";
  Write("templates/deep.json", deep);
  palvo_test::TestRuntime t({dir_, {}, 0});
  EXPECT_NE(t.rt.Assets().LoadTemplate("templates/deep"), nullptr) << "the levels within the bound are kept";
  EXPECT_TRUE(t.Logged(LogLevel::Error, "templates/deep.json: n/n/n"));
  EXPECT_TRUE(t.Logged(LogLevel::Error, "objects nested deeper than 256 levels"));
}

// Loading a opens b, which asks for a while a is still being loaded. The message lists the chain
// and ends with the file that closes it.
TEST_F(AssetErrorsTest, NestingCycleIsReportedNotRecursedForever) {
  Write("templates/a.json", R"({"root": {"name": "A", "children": [{"instance": "templates/b"}]}})");
  Write("templates/b.json", R"({"root": {"name": "B", "children": [{"instance": "templates/a"}]}})");
  palvo_test::TestRuntime t({dir_, {}, 0});
  t.rt.Assets().LoadTemplate("templates/a");
  EXPECT_TRUE(t.Logged(LogLevel::Error, "template nesting cycle: templates/a.json -> templates/b.json -> templates/a.json"));
}

TEST_F(AssetErrorsTest, ConfigAssetsLoadAsTypedRecordsByNameOrPath) {
  Write("config/first.json", R"({"type": "ProbeConfig", "fields": {"level": 3, "next": "@config/second"}})");
  Write("config/second.json", R"({"type": "ProbeConfig", "fields": {"level": 4}})");
  // 1.5 is a sound number but level is an int, so it must be refused and not rounded.
  Write("config/wrong.json", R"({"type": "ProbeConfig", "fields": {"level": 1.5}})");
  palvo_test::TestRuntime t({dir_, {}, 0});
  auto* first = t.rt.Assets().Load<ProbeConfig>("first");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->level, 3);
  ASSERT_TRUE(first->next);
  EXPECT_EQ(first->next->level, 4);
  // The first load used the bare name and this one uses the path, yet both must give the same
  // object: identity follows the file, not the spelling of the request.
  EXPECT_EQ(t.rt.Assets().Load<ProbeConfig>("config/first"), first) << "loaded once";
  t.rt.Assets().Load<ProbeConfig>("wrong");
  EXPECT_TRUE(t.Logged(LogLevel::Error, "config/wrong.json: ProbeConfig.level: expected an integer"));
  EXPECT_EQ(t.rt.Assets().Load<ProbeConfig>("missing"), nullptr);
  // With no file to name, the message starts with the requested name itself.
  EXPECT_TRUE(t.Logged(LogLevel::Error, "missing: missing file"));
}

// The index holds every file under the root by path (with and without its extension)
// and by name: nested folders, a file linked in, not a folder linked in (the folder it
// names is indexed where it stands), names with several dots or a leading one.
TEST_F(AssetErrorsTest, TheIndexFindsEveryFileByPathAndName) {
  Write("config/deep/er/leaf.json", "{}");
  Write("config/two.dots.json", "{}");
  Write("config/.hidden", "x");
  Write("textures/plain", "x");
  Write("outside/linked.json", "{}");
  // Walking this link would list linked.json a second time under config/folderlink. The linked
  // file below is different: it is indexed under its own name, and Resolve returns the link's
  // path, not its target's.
  fs::create_directory_symlink(dir_ / "outside", dir_ / "config" / "folderlink");
  fs::create_symlink(dir_ / "outside" / "linked.json", dir_ / "config" / "filelink.json");
  palvo_test::TestRuntime t({dir_, {}, 0});
  const AssetDatabase& db = t.rt.Assets();
  const std::vector<std::string> want = {"config/.hidden", "config/deep/er/leaf.json", "config/filelink.json",
                                         "config/two.dots.json", "outside/linked.json", "textures/plain"};
  const std::vector<std::string> listed = db.ResourcePaths();
  // The listing is checked for the four .json files only; .hidden and plain are checked through
  // Resolve below.
  for (const char* rel : {"config/deep/er/leaf.json", "config/filelink.json", "config/two.dots.json", "outside/linked.json"})
    EXPECT_NE(std::find(listed.begin(), listed.end(), rel), listed.end()) << rel;
  for (const std::string& rel : want) EXPECT_EQ(db.Resolve(rel), dir_ / rel) << rel;
  EXPECT_EQ(db.Resolve("config/deep/er/leaf"), dir_ / "config/deep/er/leaf.json");
  // Only the last extension is dropped, so two.dots.json answers to two.dots.
  EXPECT_EQ(db.Resolve("config/two.dots"), dir_ / "config/two.dots.json");
  EXPECT_EQ(db.Resolve("two.dots"), dir_ / "config/two.dots.json") << "by name";
  EXPECT_EQ(db.Resolve(".hidden"), dir_ / "config/.hidden") << "a leading dot is part of the name";
  EXPECT_EQ(db.Resolve("filelink"), dir_ / "config/filelink.json");
  EXPECT_TRUE(db.Resolve("config/folderlink/linked").empty()) << "a linked folder is not walked";
  EXPECT_EQ(db.Resolve("linked"), dir_ / "outside/linked.json");
}

TEST_F(AssetErrorsTest, ValidateAllReportsAcrossTheTreeAndSceneLoadsAsync) {
  Write("templates/good.json", R"({"root": {"name": "Good", "components": [{"type": "Probe"}]}})");
  Write("scenes/start.json", R"({"objects": [{"name": "Root", "children": [{"instance": "templates/good"}]}]})");
  {
    palvo_test::TestRuntime t({dir_, {}, 0});
    EXPECT_TRUE(t.rt.Assets().ValidateAll().empty());
    auto op = t.rt.Scenes().LoadSceneAsync("start");
    // The load takes two frames here: after the first it waits at 0.9 with none of its objects
    // findable, and after the second it is done and the objects exist.
    t.Frames(1);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    // Find takes no runtime argument, so the enclosing block matters: it destroys this runtime
    // before the next one is created.
    EXPECT_EQ(GameObject::Find("Root"), nullptr);
    t.Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(GameObject::Find("Root/Good"), nullptr);
    EXPECT_NE(FindObjectOfType<Probe>(), nullptr);
  }
  Write("templates/bad.json", R"({"root": {"name": "Bad", "components": [{"type": "Probe", "fields": {"target": "#x"}}]}})");
  palvo_test::TestRuntime t({dir_, {}, 0});
  auto errors = t.rt.Assets().ValidateAll();
  ASSERT_FALSE(errors.empty());
  // The sound template and scene are still in the folder and must add no error ahead of the bad
  // file's.
  EXPECT_EQ(errors.front().file, "templates/bad.json");
}

TEST_F(AssetErrorsTest, RelativeNamesFilesAsTheIndexDoesWhateverTheRootsSpelling) {
  Write("templates/leaf.json", R"({"root": {"name": "Leaf"}})");
  // The root as given on the command line: plain, with a trailing slash, with a dot.
  for (const fs::path& root : {dir_, fs::path(dir_.string() + "/"), dir_ / "."}) {
    SCOPED_TRACE(root.string());
    palvo_test::TestRuntime t({root, {}, 0});
    AssetDatabase& db = t.rt.Assets();
    EXPECT_EQ(db.Relative(db.Resolve("templates/leaf")), "templates/leaf.json");
    // This path is built from dir_ and not from the root as spelled, so the two can differ in a
    // trailing slash or dot and must still give the same relative name.
    EXPECT_EQ(db.Relative(dir_ / "templates/leaf.json"), "templates/leaf.json");
    EXPECT_EQ(db.Relative(dir_.parent_path() / "elsewhere.json"), "../elsewhere.json");
  }
}

}  // namespace
