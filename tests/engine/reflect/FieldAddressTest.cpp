/*
 * Checks which reflected fields hand out a direct pointer to their storage. A caller can tell the
 * two kinds apart by testing whether the field's address function is set, and must do so before
 * calling it.
 */
#include <gtest/gtest.h>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "support/TestRuntime.h"

namespace {

using namespace engine;

class AddressedGauge : public Behaviour {
 public:
  static void Describe(TypeBuilder<AddressedGauge>& t) {
    t.Base<Behaviour>();
    t.Field("level", &AddressedGauge::level);
    t.Field("tint", &AddressedGauge::tint);
  }
  float level = 0;
  glm::vec4 tint{1};
};

// Per-frame writers (animation) reach plain fields through their address; a property
// has none, so such writers must take the getter/setter path.
TEST(FieldAddressTest, PlainFieldsExposeTheirStorageAndPropertiesDoNot) {
  palvo_test::TestRuntime t;
  auto* gauge = t.rt.CreateGameObject("g")->AddComponent<AddressedGauge>();
  const TypeInfo& type = gauge->GetType();
  const FieldInfo* level = type.FindField("level");
  const FieldInfo* tint = type.FindField("tint");
  ASSERT_TRUE(level && tint);
  EXPECT_EQ(level->valueType, std::type_index(typeid(float)));
  EXPECT_EQ(tint->valueType, std::type_index(typeid(glm::vec4)));
  // Comparing pointers rather than values shows that a write through the address lands in the
  // component itself and not in a copy.
  EXPECT_EQ(level->address(static_cast<Object*>(gauge)), &gauge->level);
  EXPECT_EQ(tint->address(static_cast<Object*>(gauge)), &gauge->tint);

  // The class does not list this field itself; it is found through the base named in Describe.
  const FieldInfo* enabled = type.FindField("enabled");
  ASSERT_NE(enabled, nullptr);
  EXPECT_FALSE(enabled->address);
  // A property reports void as its value type, so code that matches on the type never takes it for
  // plain storage.
  EXPECT_EQ(enabled->valueType, std::type_index(typeid(void)));
}

}  // namespace
