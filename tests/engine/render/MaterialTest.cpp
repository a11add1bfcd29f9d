/*
 * Checks when mesh renderers share a material and when one gets a copy of its own, judged both by
 * the pointers the renderers hold and by the colours that reach the recorded draw list. The
 * fixture builds a camera and two renderers that name one red material; a test changes one side,
 * runs a frame, and looks at what was drawn. Changes show in the recorder only after a frame has
 * run. Textured materials are followed the same way, down to the texture handle and the uv values
 * of each draw item.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "support/RenderTestScene.h"

namespace {

using namespace engine;
using palvo_test::RenderTestScene;

class MaterialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.AddCamera("Main");
    shared = Material::Create("Red");
    shared->color = {1, 0, 0, 1};
    a = Renderer("A");
    b = Renderer("B");
  }
  MeshRenderer* Renderer(const std::string& name) {
    auto* r = s.Object(name)->AddComponent<MeshRenderer>();
    // The fixture keeps ownership through its unique_ptr; the renderer is only given the pointer,
    // the same one for both objects.
    r->sharedMaterial = shared.get();
    return r;
  }
  /// The colour the last frame drew the mesh of `go` with.
  Color DrawnColor(const GameObject* go) {
    // Items carry no object name, so the item is found by comparing the translation column of its
    // matrix with the object's position, exactly. Two objects at one place cannot be told apart:
    // the first item would answer for both.
    for (const DrawItem& item : s.Recorder().passes.at(0).items)
      if (item.model[3] == glm::vec4(go->transform().position(), 1)) return item.color;
    ADD_FAILURE() << go->name() << " was not drawn";
    return {};
  }

  RenderTestScene s;
  std::unique_ptr<Material> shared;
  MeshRenderer* a = nullptr;
  MeshRenderer* b = nullptr;
};

TEST_F(MaterialTest, MaterialIsCopiedOnFirstAccessForThatRendererOnly) {
  // Moves this object away from the other one, which DrawnColor needs to find the right item for
  // each.
  a->gameObject().transform().SetPosition({1, 0, 0});
  Material* own = a->material();
  ASSERT_NE(own, shared.get());
  EXPECT_EQ(a->material(), own) << "one copy, however often it is asked for";
  EXPECT_EQ(a->sharedMaterial.Get(), own) << "the renderer now names its copy";
  EXPECT_EQ(own->name, "Red (Instance)");
  EXPECT_EQ(own->color, shared->color);
  own->color = {0, 0, 1, 1};
  s.t.Frames(1);
  EXPECT_EQ(shared->color, Color(1, 0, 0, 1)) << "the shared asset is untouched";
  // Asking through DrawMaterial makes no copy, so the second renderer still names the shared
  // asset.
  EXPECT_EQ(b->DrawMaterial(), shared.get());
  EXPECT_EQ(DrawnColor(&a->gameObject()), Color(0, 0, 1, 1));
  EXPECT_EQ(DrawnColor(&b->gameObject()), Color(1, 0, 0, 1));

  // Naming another material lets the copy go unused; asking again copies that one.
  auto green = Material::Create("Green");
  a->sharedMaterial = green.get();
  EXPECT_FALSE(a->HasOwnMaterial());
  Material* second = a->material();
  EXPECT_EQ(second->name, "Green (Instance)");

  // The copy lives as long as its renderer.
  Ref<Material> copy(second);
  // The Ref does not keep the copy alive; it turns false once the material is destroyed. The frame
  // in between lets the destruction take effect before the check.
  Destroy(&a->gameObject());
  s.t.Frames(1);
  EXPECT_FALSE(copy);
}

TEST_F(MaterialTest, AClonedRendererTakesACopyOfItsOwn) {
  a->material()->color = {0, 1, 0, 1};
  GameObject* clone = Instantiate(a->gameObject(), glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
  auto* cloned = clone->GetComponent<MeshRenderer>();
  // Checked before material() is called on the clone, so the separate copy must come from
  // Instantiate itself. It starts with the colour of the copy it was made from, green, not with
  // the red of the shared asset.
  ASSERT_NE(cloned->DrawMaterial(), a->DrawMaterial());
  EXPECT_TRUE(cloned->HasOwnMaterial());
  EXPECT_EQ(cloned->DrawMaterial()->color, Color(0, 1, 0, 1));
  cloned->material()->color = {1, 1, 0, 1};
  EXPECT_EQ(a->DrawMaterial()->color, Color(0, 1, 0, 1));
  Destroy(&a->gameObject());
  s.t.Frames(1);
  EXPECT_EQ(DrawnColor(clone), Color(1, 1, 0, 1)) << "the original's end does not take the clone's look";
}

TEST_F(MaterialTest, TexturedMaterialsDrawTheirTextureWithItsUvTransformMadeOnce) {
  Sprite checker;
  // The sprite is built directly on the stack, so its type information is set by hand before the
  // material refers to it.
  checker.SetTypeInfo(&TypeOf<Sprite>());
  checker.image = Image(4, 4, {1, 1, 1, 1});
  shared->mainTexture = &checker;
  shared->mainTextureOffset = {0.25f, 0.5f};
  shared->mainTextureScale = {4, 2};
  shared->lit = false;
  shared->doubleSided = true;
  // Two frames and two renderers give four chances to create the texture; the count of 1 at the
  // end shows that it was made once and then reused.
  s.t.Frames(2);
  const auto& items = s.Recorder().passes.at(0).items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(s.Recorder().IsValid(items[0].texture));
  EXPECT_EQ(items[0].texture, items[1].texture) << "one texture for every renderer of the sprite";
  EXPECT_EQ(items[0].uvOffset, glm::vec2(0.25f, 0.5f));
  EXPECT_EQ(items[0].uvScale, glm::vec2(4, 2));
  EXPECT_FALSE(items[0].lit);
  EXPECT_FALSE(items[0].cullBack);
  EXPECT_EQ(s.Recorder().inner.TextureCount(), 1u);
}

}  // namespace
