/*
 * Checks how cameras turn into render passes, how screen and world positions convert, and where a
 * camera's field of view comes from. The tests set up a scene, run frames so that components and
 * cameras update, and then look at the passes the recording backend kept, or at the camera itself.
 * Those passes belong to the latest frame only, so counts are per frame however many were run.
 * Passes into textures come before passes to the window, which is why a pass index follows draw
 * order and not the order of creation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "support/RenderTestScene.h"

namespace {

using namespace engine;
using palvo_test::RenderTestScene;

// Compares axis by axis, so a failure shows which coordinate is off, together with the caller's
// label.
void ExpectCameraNear(glm::vec3 got, glm::vec3 want, float tolerance, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

TEST(CameraTest, TextureTargetsDrawFirstThenWindowCamerasByDepthAndWakeOrder) {
  RenderTestScene s;
  RenderTexture* preview = s.render->CreateRenderTexture(64, 32, "Preview");
  Camera* late = s.AddCamera("Late", 1);
  late->backgroundColor = {1, 0, 0, 1};
  Camera* early = s.AddCamera("Early", -1);
  early->backgroundColor = {0, 1, 0, 1};
  // Its depth of 5 is the highest here, yet it draws first, because a texture target outranks
  // depth.
  Camera* previewCam = s.AddCamera("PreviewCam", 5);
  previewCam->targetTexture = preview;
  previewCam->backgroundColor = {0, 0, 0, 0};
  Camera* overlay = s.AddCamera("Overlay", 1);  // same depth as Late, woke after it
  overlay->clearFlags = CameraClearFlags::Depth;
  Camera* keep = s.AddCamera("Keep", 2);
  keep->clearFlags = CameraClearFlags::Nothing;
  s.AddCamera("Off", 0)->SetEnabled(false);
  s.AddCamera("Hidden", 0)->gameObject().SetActive(false);
  // Seven cameras exist, but the disabled one and the one on an inactive object get no pass, which
  // leaves five.
  s.t.Frames(1);

  const auto& passes = s.Recorder().passes;
  ASSERT_EQ(passes.size(), 5u);
  EXPECT_EQ(s.render->CamerasInDrawOrder(), (std::vector<Camera*>{previewCam, early, late, overlay, keep}));

  // The preview pass draws into its texture at the texture's aspect.
  const RenderTextureHandle target = preview->Handle();
  ASSERT_TRUE(target);
  EXPECT_EQ(passes[0].view.target, RenderTarget::Texture(target));
  EXPECT_EQ(s.Recorder().TargetSize(passes[0].view.target), glm::ivec2(64, 32));
  // The ratio of the two scale terms is width over height, since the horizontal one is the
  // vertical one divided by the aspect: 64 / 32 gives 2.
  EXPECT_NEAR(passes[0].view.projection[1][1] / passes[0].view.projection[0][0], 2.f, 1e-4f);
  EXPECT_TRUE(s.Recorder().IsValid(preview->ColorTexture()));
  // Window passes use the window's aspect.
  EXPECT_TRUE(passes[1].view.target.IsWindow());
  EXPECT_NEAR(passes[1].view.projection[1][1] / passes[1].view.projection[0][0], 540.f / 960.f, 1e-4f);

  EXPECT_EQ(passes[1].view.clearColor, std::optional<Color>(Color(0, 1, 0, 1)));
  // Late is third, after the preview and Early, so its red clear colour is expected at index 2.
  EXPECT_EQ(passes[2].view.clearColor, std::optional<Color>(Color(1, 0, 0, 1)));
  EXPECT_FALSE(passes[3].view.clearColor) << "Depth clears depth only";
  EXPECT_TRUE(passes[3].view.clearDepth);
  EXPECT_FALSE(passes[4].view.clearColor) << "Nothing clears nothing";
  EXPECT_FALSE(passes[4].view.clearDepth);

  // A size the renderer cannot draw into is refused once, and its camera skips its pass.
  preview->width = 0;
  // Two frames are run so that the second also meets the refused size; the four passes counted
  // next are those of the last frame.
  s.t.Frames(2);
  EXPECT_EQ(s.Recorder().passes.size(), 4u);
  EXPECT_TRUE(s.t.Logged(LogLevel::Error, "RenderTexture 'Preview': a size of 0x32"));
  // A valid size brings the pass back in the next frame, with the texture made anew at 16x32.
  preview->width = 16;
  s.t.Frames(1);
  EXPECT_EQ(s.Recorder().passes.size(), 5u);
  EXPECT_EQ(s.Recorder().TargetSize(s.Recorder().passes[0].view.target), glm::ivec2(16, 32));
}

TEST(CameraTest, LayerMasksPickWhatEachCameraSees) {
  RenderTestScene s;
  Camera* all = s.AddCamera("All", 0);
  Camera* preview = s.AddCamera("Preview", 1);
  preview->clearFlags = CameraClearFlags::Depth;
  // The mask has one bit per layer, so bit 9 alone shows only objects on layer 9.
  preview->cullingMask = 1 << 9;
  s.Object("Ground")->AddComponent<MeshRenderer>();
  GameObject* skin = s.Object("Skin");
  skin->SetLayer(9);
  // The sphere tells this object apart from the ground, which keeps its default mesh, when the
  // second pass is checked.
  skin->AddComponent<MeshRenderer>()->mesh = PrimitiveType::Sphere;
  s.Object("Off")->AddComponent<MeshRenderer>()->SetEnabled(false);
  s.Object("Hidden")->AddComponent<MeshRenderer>();
  GameObject::Find("Hidden")->SetActive(false);
  s.t.Frames(1);
  ASSERT_EQ(s.Recorder().passes.size(), 2u);
  // Ground and Skin count; the disabled renderer and the inactive object add no items.
  EXPECT_EQ(s.Recorder().passes[0].items.size(), 2u) << all->gameObject().name() << " sees both enabled meshes";
  ASSERT_EQ(s.Recorder().passes[1].items.size(), 1u);
  EXPECT_EQ(s.Recorder().passes[1].items[0].mesh, s.render->MeshFor(PrimitiveType::Sphere));
  // Meshes are made once, not per frame.
  const size_t meshes = s.Recorder().inner.MeshCount();
  s.t.Frames(3);
  // The count is compared after three more frames, so a mesh made on each draw would show up as
  // growth.
  EXPECT_EQ(s.Recorder().inner.MeshCount(), meshes);
}

TEST(CameraTest, ScreenPointsAndRaysAgreeWithWhatTheCameraShows) {
  RenderTestScene s;
  Camera* cam = s.AddCamera("Main", 0, {0, 2, -10});
  cam->transform().SetEulerAngles({0, 0, 0});  // looking along +Z
  // Straight ahead is the centre; up is towards the top (smaller y) and +X to the right.
  ExpectCameraNear(cam->WorldToScreenPoint({0, 2, 0}), {270, 480, 10}, 1e-3f, "ahead");
  // One unit right of and one unit above the point straight ahead, so both screen axes are tested
  // for direction.
  const glm::vec3 upRight = cam->WorldToScreenPoint({1, 3, 0});
  EXPECT_GT(upRight.x, 270);
  EXPECT_LT(upRight.y, 480);
  // The z of a screen point is its distance ahead of the camera, 10 for the centre point above, so
  // a point behind gives a negative value.
  EXPECT_LT(cam->WorldToScreenPoint({0, 2, -20}).z, 0) << "behind the camera";

  // Tilting and turning the camera brings rotation into the conversions; with zero angles a
  // mistake in its order or sign could go unnoticed.
  cam->transform().SetEulerAngles({30, -20, 0});
  for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(3, -1, 4), glm::vec3(-5, 2, 12)}) {
    const glm::vec3 screen = cam->WorldToScreenPoint(p);
    // The round trip works because the screen point carries its depth in z.
    ExpectCameraNear(cam->ScreenToWorldPoint(screen), p, 1e-3f, "round trip");
    // A ray gets only x and y, so the depth is lost and just its direction can be compared with
    // the point.
    const Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
    const glm::vec3 toP = glm::normalize(p - ray.origin);
    ExpectCameraNear(ray.direction, toP, 1e-4f, "the ray passes through the point");
  }
  const Ray centre = cam->ScreenPointToRay({270, 480});
  ExpectCameraNear(centre.direction, cam->transform().forward(), 1e-4f, "the centre ray looks forward");
  // The ray starts on the near plane and not at the camera's position; the dot product measures
  // how far ahead that is.
  EXPECT_NEAR(glm::dot(centre.origin - cam->transform().position(), cam->transform().forward()),
              cam->nearClipPlane, 1e-4f);
}

TEST(CameraTest, TakesTheBrainsFieldOfViewWhileTheBrainHasALiveCamera) {
  RenderTestScene s;
  Camera* cam = s.AddCamera("Main");
  cam->fieldOfView = 50;
  cam->gameObject().AddComponent<CameraBrain>();
  s.t.Frames(2);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 50) << "a brain with no live camera leaves the lens alone";

  auto* vcam = s.Object("Close")->AddComponent<VirtualCamera>();
  vcam->fieldOfView = 35;
  // A single frame is enough only if the brain sets the lens before the camera draws.
  s.t.Frames(1);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 35);
  const glm::mat4& p = s.Recorder().passes.at(0).view.projection;
  // The vertical scale is the cotangent of half the angle: 35 degrees gives 1 / tan(17.5), about
  // 3.17.
  EXPECT_NEAR(p[1][1], 1 / std::tan(glm::radians(35.f) / 2), 1e-4f) << "and draws with it in that frame";
}

TEST(CameraTest, ABrainOnAParentSetsTheLensOfTheCamerasUnderItButNotOfThoseUnderAnotherBrain) {
  // A shake rig: the brain places a parent, the camera sits under it.
  RenderTestScene s;
  // The chain is Rig with a brain, then Main without one, then Preview with a brain of its own, so
  // Preview has two brains above or on it.
  GameObject* rig = s.Object("Rig");
  rig->AddComponent<CameraBrain>();
  Camera* cam = s.AddCamera("Main");
  cam->transform().SetParent(&rig->transform(), false);
  Camera* other = s.AddCamera("Preview");
  other->fieldOfView = 60;
  other->transform().SetParent(&cam->transform(), false);
  other->gameObject().AddComponent<CameraBrain>();  // its own brain, with no live camera
  auto* vcam = s.Object("Close")->AddComponent<VirtualCamera>();
  vcam->fieldOfView = 42;
  s.t.Frames(1);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 42);
  EXPECT_FLOAT_EQ(other->fieldOfView, 42) << "its own brain now has the live camera too";
  vcam->fieldOfView = 30;
  other->gameObject().GetComponent<CameraBrain>()->SetEnabled(false);
  // Set back to 60 so that a write from the outer brain, which would give 30, can be seen.
  other->fieldOfView = 60;
  s.t.Frames(1);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 30);
  // The search for a camera's brain stops at the nearest one even when it is disabled; it does not
  // go on to the rig's.
  EXPECT_FLOAT_EQ(other->fieldOfView, 60) << "the nearer brain, disabled, still keeps the outer one off it";
}

TEST(CameraTest, RenderTextureAssetsFromDataAreTargetsAndMainIsTheTaggedOne) {
  RuntimeOptions o;
  // The assets directory has to be in the options before the scene is built from them.
  o.assetsDir = PALVO_FIXTURES_DIR "/render";
  RenderTestScene s(o);
  ASSERT_TRUE(s.t.rt.Scenes().LoadSceneNow("preview"));
  s.t.Frames(1);
  const auto& passes = s.Recorder().passes;
  ASSERT_EQ(passes.size(), 2u);
  // The size comes from the loaded asset, as the test creates no texture itself.
  EXPECT_EQ(s.Recorder().TargetSize(passes[0].view.target), glm::ivec2(128, 64));
  EXPECT_TRUE(passes[1].view.target.IsWindow());
  // Stops the test here on null, because the next line dereferences the result.
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(Camera::main()->gameObject().name(), "Main Camera") << "the inactive one does not count";
  Camera::main()->SetEnabled(false);
  // Disabling the tagged camera leaves no main camera at all; the inactive one does not take its
  // place.
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
