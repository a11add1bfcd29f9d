/*
 * Checks that Instantiate copies a tree of objects with their described fields, turning references
 * into the tree towards the copy's own objects and leaving those that point outside. The second
 * test starts from data instead: it writes json templates to a temporary folder, has the asset
 * database nest one in the other with overrides and ids resolved, then clones the result. Cloning
 * and template loading both work from the fields named in Describe.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Runtime.h"
#include "engine/object/Transform.h"
#include "support/TestRuntime.h"

namespace {

using namespace engine;

class Linker : public Behaviour {
 public:
  // These names are also the keys under "fields" in the templates below. A member without a line
  // here is neither copied by a clone nor settable from data.
  static void Describe(TypeBuilder<Linker>& t) {
    t.Base<Behaviour>();
    t.Field("target", &Linker::target);
    t.Field("other", &Linker::other);
    t.Field("targets", &Linker::targets);
    t.Field("speed", &Linker::speed);
  }
  Ref<GameObject> target;
  // References to an object, a component and a transform are all covered, since each has to be
  // remapped to the matching kind in the copy.
  Ref<Linker> other;
  std::vector<Ref<Transform>> targets;
  float speed = 1;
  int runtimeOnly = 0;  // not serialised: a clone starts from the default
};

TEST(CloneTest, ReferencesInsideTheTreeAreRemappedAndOthersKept) {
  palvo_test::TestRuntime t;
  auto* outside = t.rt.CreateGameObject("outside");
  auto* root = t.rt.CreateGameObject("root");
  auto* child = t.rt.CreateGameObject("child");
  child->transform().SetParent(&root->transform());
  child->transform().SetLocalPosition({1, 2, 3});
  auto* l = root->AddComponent<Linker>();
  auto* lc = child->AddComponent<Linker>();
  l->target = child;
  l->other = lc;
  // One entry inside the tree and one outside, so the remapping has to be decided for each element
  // and not for the list as a whole.
  l->targets = {&child->transform(), &outside->transform()};
  l->speed = 4;
  l->runtimeOnly = 9;
  // The holder is copied but its target is not, so the copied child must still point at the
  // original `outside`.
  lc->target = outside;

  GameObject* copy = Instantiate(*root);
  auto* cl = copy->GetComponent<Linker>();
  GameObject* cchild = &copy->transform().GetChild(0)->gameObject();
  ASSERT_NE(cl, nullptr);
  EXPECT_EQ(cl->target.Get(), cchild);
  EXPECT_EQ(cl->other.Get(), cchild->GetComponent<Linker>());
  EXPECT_EQ(cl->targets[0].Get(), &cchild->transform());
  EXPECT_EQ(cl->targets[1].Get(), &outside->transform());
  EXPECT_EQ(cchild->GetComponent<Linker>()->target.Get(), outside);
  EXPECT_EQ(cl->speed, 4);
  EXPECT_EQ(cl->runtimeOnly, 0);
  EXPECT_EQ(cchild->transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(copy->name(), "root");
}

TEST(CloneTest, NestedTemplatesWithOverridesAndLocalIds) {
  TypeOf<Linker>();  // data names it; registered here so the test also runs on its own
  auto dir = std::filesystem::temp_directory_path() / ("palvo_clone_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "templates");
  // The comment inside the json belongs to the test, as the loader has to accept it. "#handle"
  // refers to an id within this same template.
  std::ofstream(dir / "templates/door.json") << R"({
    // a door with a handle
    "root": {"id": "door", "name": "Door", "components": [{"type": "Linker", "fields": {"speed": 1, "target": "#handle"}}],
             "children": [{"id": "handle", "name": "Handle", "position": [0, 1, 0]}]}
  })";
  // "#front/Handle" starts at the instance's id and then goes down by object name. In an override,
  // an empty path means the root of the nested door. The door is named once with its folder and
  // once without, and both forms must load.
  std::ofstream(dir / "templates/house.json") << R"({
    "root": {"id": "house", "name": "House",
      "components": [{"type": "Linker", "fields": {"target": "#front/Handle", "other": "#front", "targets": ["#front/Handle", "#house"]}}],
      "children": [
        {"instance": "templates/door", "id": "front", "name": "FrontDoor", "position": [0, 0, 2],
         "overrides": [{"path": "", "component": "Linker", "fields": {"speed": 7}}, {"path": "Handle", "active": false}]},
        {"instance": "door", "name": "BackDoor"}
      ]}
  })";
  TypeOf<Linker>();  // data names it before any code touches it
  palvo_test::TestRuntime t({dir, {}, 0});
  GameObject* house = t.rt.Assets().LoadTemplate("templates/house");
  ASSERT_NE(house, nullptr) << testing::PrintToString(t.rt.Assets().Errors().size());
  EXPECT_TRUE(t.rt.Assets().Errors().empty());
  GameObject* copy = Instantiate(*house);
  Transform* front = copy->transform().Find("FrontDoor");
  Transform* back = copy->transform().Find("BackDoor");
  ASSERT_TRUE(front && back);
  auto* houseLinker = copy->GetComponent<Linker>();
  ASSERT_NE(houseLinker, nullptr);
  ASSERT_NE(front->gameObject().GetComponent<Linker>(), nullptr);
  ASSERT_NE(back->gameObject().GetComponent<Linker>(), nullptr);
  EXPECT_EQ(houseLinker->target.Get(), &front->Find("Handle")->gameObject());
  // The data gives only the object's id; as the field holds a Linker reference, it resolves to
  // that component on the object.
  EXPECT_EQ(houseLinker->other.Get(), front->gameObject().GetComponent<Linker>());
  EXPECT_EQ(houseLinker->targets[1].Get(), &copy->transform());
  EXPECT_EQ(front->gameObject().GetComponent<Linker>()->speed, 7);
  // The overrides belong to the front instance alone, so the back door keeps the template's speed
  // of 1 and its active handle.
  EXPECT_EQ(back->gameObject().GetComponent<Linker>()->speed, 1);
  EXPECT_FALSE(front->Find("Handle")->gameObject().activeSelf());
  EXPECT_TRUE(back->Find("Handle")->gameObject().activeSelf());
  // The door's own reference to its handle points at each copy's own handle.
  EXPECT_EQ(back->gameObject().GetComponent<Linker>()->target.Get(), &back->Find("Handle")->gameObject());
  EXPECT_EQ(front->localPosition(), glm::vec3(0, 0, 2));
  // Templates themselves never wake.
  EXPECT_FALSE(house->activeInHierarchy());
  // The copy is active although its template is not: being a template is not a state that cloning
  // carries over.
  EXPECT_TRUE(copy->activeInHierarchy());
  std::filesystem::remove_all(dir);
}

}  // namespace
