/*
 * Writes small JSON files into an asset folder, starts a runtime on it and checks what loading
 * them gives. Good files must yield clip, controller and template objects, and broken ones a
 * message naming the file and the field. Errors gather in the asset database while loading, so
 * each check on their text comes after the load that causes them. The last test follows a curve
 * field of a component through reading, cloning and writing back. Files are written before the
 * runtime that reads them is built.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClipAsset.h"
#include "engine/anim/AnimationCurveCodec.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/setup/EngineTypes.h"
#include "support/TestRuntime.h"
#include "tests/engine/anim/AssetFolder.h"

namespace {

using namespace engine;

// It has no name of its own, so the first test can see the file's name being taken; elsewhere it
// is the sound neighbour that leaves the file under test as the one at fault.
constexpr const char* kGoodClip = R"({"type": "AnimationClip", "length": 1,
  "curves": [{"property": "scale.x", "keys": [[0, 1], [1, 2]]}]})";

// Puts a line break after each error, so a search for an expected text can't match across the end
// of one message and the start of the next.
std::string AllErrors(AssetDatabase& db) {
  std::string all;
  for (const AssetError& e : db.Errors()) all += e.ToString() + "\n";
  return all;
}

// The two states name one file, once without and once with its ".json" ending, and both must end
// up with the clip that loading the file directly gives.
TEST(AnimationAssetsTest, ControllerFilesShareTheClipFilesTheyName) {
  RegisterEngineTypes();
  palvo_test::AssetFolder files;
  files.Write("anim/grow.json", kGoodClip);
  files.Write("anim/grow_controller.json", R"({"type": "AnimatorController", "states": [
    {"name": "Grow", "clip": "anim/grow"}, {"name": "Again", "clip": "anim/grow.json", "speed": 2}]})");
  palvo_test::TestRuntime t({files.Root(), {}, 1});
  auto* controller = t.rt.Assets().Load<AnimatorControllerAsset>("anim/grow_controller");
  // Asked for by its bare file name, without the folder that the controller's path carries.
  auto* clip = t.rt.Assets().Load<AnimationClipAsset>("grow");
  ASSERT_TRUE(controller && clip) << AllErrors(t.rt.Assets());
  EXPECT_EQ(controller->name, "grow_controller");
  EXPECT_EQ(clip->name, "grow");  // a clip without a name takes its file's
  EXPECT_EQ(controller->Controller()->State(0).clip, clip->Clip());
  EXPECT_EQ(controller->Controller()->State(1).clip, clip->Clip());
  // A second load hands back the same object, so pointers from earlier loads stay comparable.
  EXPECT_EQ(t.rt.Assets().Load<AnimatorControllerAsset>("anim/grow_controller"), controller);
  EXPECT_TRUE(t.rt.Assets().ValidateAll().empty()) << AllErrors(t.rt.Assets());
}

struct BrokenCase {
  const char* name;
  const char* file;         // written as anim/bad.json
  const char* expected;     // one message holds it all
  const char* alsoExpected; // another message, or nullptr
};

// In each case anim/bad.json is the faulty file, and its message must carry the path down to the
// field, with indexes counted from 0: "keys[0][1]" is the value of the first key.
TEST(AnimationAssetsTest, BrokenFilesNameTheFileAndTheField) {
  RegisterEngineTypes();
  // Misspelt names such as "lenght" are deliberate: an unknown field must be an error, not be
  // skipped. The case whose clip is "anim/bad" makes the controller name itself, which must end in
  // a message instead of loading without end.
  const BrokenCase cases[] = {
      {"bad axis", R"({"type": "AnimationClip", "curves": [{"property": "position.q", "keys": [[0, 0]]}]})",
       "anim/bad.json: AnimationClip: curves[0].property: \"position.q\" is not a property", nullptr},
      {"key not a number", R"({"type": "AnimationClip", "curves": [{"property": "active", "keys": [[0, "on"]]}]})",
       "anim/bad.json: AnimationClip: curves[0].keys[0][1]: expected a number", nullptr},
      {"unknown clip field", R"({"type": "AnimationClip", "lenght": 1})",
       "anim/bad.json: AnimationClip: lenght: unknown field", nullptr},
      {"event past the end", R"({"type": "AnimationClip", "length": 1, "events": [{"time": 2, "function": "F"}]})",
       "anim/bad.json: AnimationClip: events[0].time: 2 is past the clip's length 1", nullptr},
      {"next state missing", R"({"type": "AnimatorController", "states": [{"name": "A", "clip": "anim/good", "next": "Gone"}]})",
       "anim/bad.json: AnimatorController: states[0].next: no state named \"Gone\"", nullptr},
      {"clip file missing", R"({"type": "AnimatorController", "states": [{"name": "A", "clip": "anim/nowhere"}]})",
       "anim/bad.json: AnimatorController: states[0].clip: \"anim/nowhere\": no AnimationClip asset there",
       "anim/nowhere: missing file"},
      {"clip file broken", R"({"type": "AnimatorController", "states": [{"name": "A", "clip": "anim/good"}, {"name": "B", "clip": "anim/broken"}]})",
       "anim/bad.json: AnimatorController: states[1].clip: \"anim/broken\"",
       "anim/broken.json: AnimationClip: curves[0].keys: missing"},
      {"clip path is a controller", R"({"type": "AnimatorController", "states": [{"name": "A", "clip": "anim/bad"}]})",
       "anim/bad.json: AnimatorController: a state's clip path leads back to this controller file", nullptr},
      {"inline clip broken", R"({"type": "AnimatorController", "states": [{"name": "A", "clip": {"loop": 3}}]})",
       "anim/bad.json: AnimatorController: states[0].clip.loop: expected", nullptr},
      {"no states", R"({"type": "AnimatorController", "default": "A"})",
       "anim/bad.json: AnimatorController: states: missing", nullptr},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder and runtime are new for each case, so errors of one case can't satisfy the search
    // of the next.
    palvo_test::AssetFolder files;
    files.Write("anim/good.json", kGoodClip);
    files.Write("anim/broken.json", R"({"type": "AnimationClip", "curves": [{"property": "active"}]})");
    files.Write("anim/bad.json", c.file);
    palvo_test::TestRuntime t({files.Root(), {}, 1});
    // Asks for the base type Object because the cases mix clips and controllers; null then comes
    // from the broken file and not from asking for the wrong type.
    EXPECT_EQ(t.rt.Assets().Load("anim/bad", TypeOf<Object>()), nullptr);
    const std::string all = AllErrors(t.rt.Assets());
    EXPECT_NE(all.find(c.expected), std::string::npos) << all;
    // When the fault lies in a clip file, two messages are due: the controller's, saying which
    // state wanted the clip, and the clip file's own, saying what is wrong there.
    if (c.alsoExpected) {
      EXPECT_NE(all.find(c.alsoExpected), std::string::npos) << all;
    }
    // The same text must also reach the log as an error, not just the database's list.
    EXPECT_TRUE(t.Logged(LogLevel::Error, c.expected));
  }
}

// A broken controller is reported twice: once for its own file, and once for the template, with
// the object path Door/Panel and the field that refers to it.
TEST(AnimationAssetsTest, AComponentReferringToABrokenControllerSaysWhere) {
  RegisterEngineTypes();
  palvo_test::AssetFolder files;
  files.Write("anim/bad.json", R"({"type": "AnimatorController", "states": []})");
  files.Write("templates/door.json", R"({"root": {"name": "Door", "children": [{"name": "Panel",
    "components": [{"type": "Animator", "fields": {"controller": "@anim/bad"}}]}]}})");
  palvo_test::TestRuntime t({files.Root(), {}, 1});
  GameObject* door = t.rt.Assets().LoadTemplate("templates/door");
  ASSERT_NE(door, nullptr);  // loading goes on without the controller
  const std::string all = AllErrors(t.rt.Assets());
  EXPECT_NE(all.find("anim/bad.json: AnimatorController: states: expected at least one state"), std::string::npos)
      << all;
  EXPECT_NE(all.find("templates/door.json: Door/Panel: Animator.controller: reference \"@anim/bad\""),
            std::string::npos)
      << all;
}

// A component with a curve field, as tuning values of game components have.
class Easing : public Behaviour {
 public:
  // The string "curve" is the name that templates, error messages and FindField use, so renaming
  // it here means changing those too.
  static void Describe(TypeBuilder<Easing>& t) {
    t.Base<Behaviour>();
    t.Field("curve", &Easing::curve);
  }
  // The default is 5 throughout, a value that no key in the test's template has, so a field left
  // at its default can be told from one that was read.
  AnimationCurve curve = AnimationCurve::Constant(0, 1, 5);
};

TEST(AnimationAssetsTest, CurveFieldsReadBothKeyFormsCloneAndWriteBack) {
  RegisterEngineTypes();
  // The result is dropped on purpose: the call makes the type known before the template names
  // "Easing".
  TypeOf<Easing>();
  palvo_test::AssetFolder files;
  files.Write("templates/easing.json", R"({"root": {"name": "E", "components": [
      {"type": "Easing", "fields": {"curve": [[0, 0, 2, 2], [1, 2]]}}],
    "children": [
      {"name": "Objects", "components": [{"type": "Easing", "fields": {"curve": [{"time": 0, "value": 1}, {"time": 2, "value": 3, "inTangent": 1}]}}]},
      {"name": "Broken", "components": [{"type": "Easing", "fields": {"curve": [{"time": 0, "value": 1}, {"value": 2}]}}]}]}})");
  palvo_test::TestRuntime t({files.Root(), {}, 1});
  GameObject* root = t.rt.Assets().LoadTemplate("templates/easing");
  ASSERT_NE(root, nullptr);
  // The checks below look at the copy, so a curve has to survive both the reading and the cloning.
  GameObject* copy = t.rt.Instantiate(*root);

  const AnimationCurve& pairs = copy->GetComponent<Easing>()->curve;
  ASSERT_EQ(pairs.Keys().size(), 2u);
  // A key in array form is time, value and two tangents, and the tangents may be left out. At time
  // 1 the curve is on its last key, hence 2.
  EXPECT_FLOAT_EQ(pairs.Evaluate(1), 2);
  EXPECT_FLOAT_EQ(pairs.Keys()[0].outTangent, 2);
  const AnimationCurve& objects = copy->transform().Find("Objects")->gameObject().GetComponent<Easing>()->curve;
  ASSERT_EQ(objects.Keys().size(), 2u);
  EXPECT_FLOAT_EQ(objects.Keys()[1].inTangent, 1);
  EXPECT_FLOAT_EQ(objects.Evaluate(2), 3);

  // A broken curve is reported where it is and leaves the field's default.
  const std::string all = AllErrors(t.rt.Assets());
  EXPECT_NE(all.find("templates/easing.json: E/Broken: Easing.curve: keys[1].time: missing"), std::string::npos) << all;
  // The keys that could be read hold 1 and 2; getting 5 shows that the curve was refused whole,
  // not cut down to its good keys.
  EXPECT_FLOAT_EQ(copy->transform().Find("Broken")->gameObject().GetComponent<Easing>()->curve.Evaluate(0.5f), 5);

  WriteContext wc;
  const FieldInfo* field = TypeOf<Easing>().FindField("curve");
  // Writing uses the array form with the tangents spelled out: the key read as [1, 2] comes back
  // as [1, 2, 0, 0].
  EXPECT_EQ(field->write(static_cast<Object*>(copy->GetComponent<Easing>()), wc),
            json::parse("[[0, 0, 2, 2], [1, 2, 0, 0]]"));
}

}  // namespace
