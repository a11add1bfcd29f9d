// Faces from the atlas, the scrolling offset and explosions.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "support/PlayScene.h"
#include "utilities/ExplosionHelper.h"
#include "utilities/FaceData.h"
#include "utilities/FacesTextureExtension.h"
#include "utilities/MaterialOffsetAnimator.h"

namespace {

using palvo_test::PlayScene;
using namespace Vantor::Casual::SDK;

// With 400 draws over 16 cells, the chance of missing even one is far below one in a million, so
// the test can demand that all of them appear. Quarters are exact in binary floating point, which
// makes the plain == comparisons valid.
TEST(FacesTest, ARandomFaceIsOneOfTheAtlasCells) {
  PlayScene s;
  std::set<std::pair<float, float>> seen;
  for (int i = 0; i < 400; ++i) {
    const glm::vec2 f = FacesTextureExtension::GetRandomFace(FacesTextureSettings{});
    ASSERT_TRUE(f.x == 0.f || f.x == 0.25f || f.x == 0.5f || f.x == 0.75f) << f.x;
    ASSERT_TRUE(f.y == 0.f || f.y == 0.25f || f.y == 0.5f || f.y == 0.75f) << f.y;
    seen.insert({f.x, f.y});
  }
  EXPECT_EQ(seen.size(), 16u);
  // Two columns and one row: with a single row, y can only be 0.
  FacesTextureSettings two{0.5f, 0.5f, 2, 1};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(FacesTextureExtension::GetRandomFace(two).y, 0.f);
}

TEST(FacesTest, AFaceChangesItsHeadsOwnFaceMaterialOnly) {
  PlayScene s;
  s.Hub();
  engine::GameObject* a = s.Spawn("templates/parts/Townsfolk");
  engine::GameObject* b = s.Spawn("templates/parts/Townsfolk");
  s.Frames(1);
  auto* faceA = a->GetComponent<FaceData>();
  auto* faceB = b->GetComponent<FaceData>();
  ASSERT_TRUE(faceA && faceB && faceA->SkinnedMeshRenderer);
  // The two heads get different faces before either is checked, so a material shared between them
  // would show the second face on both.
  faceA->SetupFace({0.5f, 0.25f});
  faceB->SetupFace({0.f, 0.75f});
  engine::MeshRenderer* head = faceA->SkinnedMeshRenderer.Get();
  EXPECT_EQ(head->mesh, engine::PrimitiveType::Head);
  EXPECT_EQ(head->DrawMaterial(1)->mainTextureOffset, glm::vec2(0.5f, 0.25f));
  EXPECT_EQ(faceB->SkinnedMeshRenderer->DrawMaterial(1)->mainTextureOffset, glm::vec2(0.f, 0.75f));
  EXPECT_EQ(head->DrawMaterial(0)->mainTextureOffset, glm::vec2(0.f)) << "the skull keeps its material";
  // A material number the renderer does not have changes nothing and says so.
  faceA->MaterialId = 5;
  faceA->SetupFace({0.75f, 0.75f});
  // The offset is still the one from the first call; 0.75 in either coordinate would mean the
  // refused call had written to the face material.
  EXPECT_EQ(head->DrawMaterial(1)->mainTextureOffset, glm::vec2(0.5f, 0.25f));
  EXPECT_TRUE(s.Logged(engine::LogLevel::Error, "MaterialId 5 is not a material of the renderer"));
}

TEST(MaterialOffsetTest, TheOffsetScrollsWithTimeAndStaysWithinOneTexture) {
  struct Case {
    double time;
    float speed;
    float offset;  // the same picture as time x speed
  };
  // Negative products wrap upwards: 2.5 x -0.1 = -0.25 becomes 0.75, and -3.5 becomes 0.5. A whole
  // number of textures, as in 10 x -0.1, comes back to 0.
  for (const Case c : {Case{10, -0.1f, 0.f}, Case{2.5, -0.1f, 0.75f}, Case{2.5, 0.1f, 0.25f},
                       Case{1e6 + 0.25, 1.f, 0.25f}, Case{-3.5, 1.f, 0.5f}}) {
    const float o = MaterialOffsetAnimator::WrappedOffset(c.time, c.speed);
    EXPECT_GE(o, 0.f) << c.time;
    // The bound is strict because a product just under a whole number has a fraction so close to 1
    // that it can round to exactly 1 as a float.
    EXPECT_LT(o, 1.f) << c.time;
    EXPECT_NEAR(o, c.offset, 1e-4f) << c.time << " x " << c.speed;
  }
  PlayScene s;
  engine::GameObject* go = s.rt().CreateGameObject("Belt");
  go->AddComponent<engine::MeshRenderer>();
  auto* scroll = go->AddComponent<MaterialOffsetAnimator>();
  s.Seconds(2.5);
  // The test never sets this reference, so the component must have filled it in by itself.
  ASSERT_TRUE(scroll->MaterialReference);
  EXPECT_NEAR(scroll->MaterialReference->mainTextureOffset.x, 0.75f, 0.01f);  // -0.25 of a texture
  scroll->PauseAnim(true);
  s.Seconds(1);
  // At the speed seen above, 0.25 in 2.5 seconds, an unpaused second would move the offset by 0.1,
  // ten times the tolerance.
  EXPECT_NEAR(scroll->MaterialReference->mainTextureOffset.x, 0.75f, 0.01f);
}

TEST(ExplosionTest, EveryPieceFliesAwayFromTheItem) {
  PlayScene s;
  engine::GameObject* item = s.rt().CreateGameObject("Barrel");
  item->transform().SetPosition({0, 5, 0});
  std::vector<engine::Rigidbody*> pieces;
  for (glm::vec3 at : {glm::vec3(1, 5, 0), glm::vec3(-1, 5, 0), glm::vec3(0, 5, 1), glm::vec3(0, 6, 0)}) {
    engine::GameObject* piece = s.rt().CreateGameObject("Piece");
    // The parent is set first, so the position given next is the piece's final place, one unit
    // from the item's centre.
    piece->transform().SetParent(&item->transform(), false);
    piece->transform().SetPosition(at);
    piece->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    auto* body = piece->AddComponent<engine::Rigidbody>();
    // The pieces start kinematic, so the explosion has to release them before an impulse can move
    // them. Gravity is off so that the velocity measured later comes from the explosion and not
    // from falling.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    pieces.push_back(body);
  }
  s.Frames(1);
  Explosion e;
  e.ForceMode = engine::ForceMode::Impulse;
  e.OverrideMassForRB = true;  // with the default mass, which a body takes
  ExplosionHelper::ExplosionManyPiecesItem(item, e);
  EXPECT_FALSE(s.Logged(engine::LogLevel::Error, "mass"));
  s.Frames(2);
  for (engine::Rigidbody* p : pieces) {
    EXPECT_FALSE(p->isKinematic());
    EXPECT_FLOAT_EQ(p->mass(), 1.f);
    // A positive dot product means the velocity points away from the centre. The piece at (0, 6,
    // 0) therefore has to move up, and the one at (-1, 5, 0) towards negative x.
    const glm::vec3 away = p->position() - glm::vec3(0, 5, 0);
    EXPECT_GT(glm::dot(p->velocity(), away), 0.1f) << "each piece moves outward";
  }
  // A mass a body refuses is reported and the body keeps its own.
  e.MassForRB = 0.f;
  // The same settings are used again with only the mass changed, this time on one body directly,
  // so the 1 it must keep is the mass the first explosion left it with.
  ExplosionHelper::ApplyExplosion(pieces[0], glm::vec3(0, 5, 0), e);
  EXPECT_TRUE(s.Logged(engine::LogLevel::Warning, "MassForRB 0 is not a mass a body takes"));
  EXPECT_FLOAT_EQ(pieces[0]->mass(), 1.f);
}

}  // namespace
