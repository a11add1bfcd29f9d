#pragma once
// The frame's pictures: owns the run's render backend (the null one headless and in
// tests, GL in the window), finds the cameras, lights, mesh renderers, 3D texts and
// particle systems of the live scenes, and in the Render step draws
//   every camera (see Camera for the order) with the visible meshes, 3D text and
//   particle billboards, the directional light and RenderSettings' fog and ambient;
//   then the overlay's (the UI module's, see RenderOverlay) draw list on top, and a small buzz mark in the top-right
//   corner while a haptic pulse played within the last kBuzzSeconds.
// Meshes, textures and render targets are made in the backend once, on first use, and
// kept for the run. Particle systems step in the Animate step whatever the backend.
//
// A run whose backend draws nothing (headless) builds no draw lists at all unless a
// capture asks for a frame, so a headless frame costs next to nothing. Capture then
// uses the offscreen factory, when one is set, to switch to a backend that draws.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/object/Runtime.h"
#include "engine/render/Billboard.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Image.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/UiQuad.h"

namespace engine {

class BackendUiResources;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderTexture;
class Sprite;
class TextMesh;
struct SceneView;

/// What the last drawn frame held, for tests and the log.
struct RenderFrameSummary {
  int cameras = 0;     // scene passes drawn
  int items = 0;       // meshes and glyphs submitted (before each camera's layer mask)
  int billboards = 0;  // particles
  int uiQuads = 0;     // UI quads, the buzz mark's included
  bool buzz = false;   // the buzz mark was drawn
};

class RenderModule final : public RuntimeModule {
 public:
  /// How long the buzz mark shows after a haptic pulse.
  static constexpr double kBuzzSeconds = 0.15;
  /// Called by Capture when the backend draws nothing; it may SetBackend to one that does.
  using OffscreenFactory = std::function<void(RenderModule&)>;

  /// A null `backend` is the null backend. `drawEachFrame`: build and draw every frame
  /// (a window), or only when a capture asks (headless).
  RenderModule(Runtime& runtime, std::unique_ptr<RenderBackend> backend, bool drawEachFrame);
  ~RenderModule() override;
  RenderModule(const RenderModule&) = delete;
  RenderModule& operator=(const RenderModule&) = delete;

  /// The current run's module; null when the run has none.
  static RenderModule* Current();

  RenderBackend& Backend() { return *backend_; }
  /// False for the null backend, which keeps resources but draws no pixels.
  bool DrawsPixels() const;
  /// Replaces the backend. Everything made in the old one is let go and made again in
  /// the new one on demand; render textures are made at once, and RawImages showing
  /// one are pointed at its new texture. `keepAlive` (the window whose context the
  /// backend uses) is released after the backend.
  void SetBackend(std::unique_ptr<RenderBackend> backend, std::shared_ptr<void> keepAlive, bool drawEachFrame);
  void SetDrawEachFrame(bool on) { drawEachFrame_ = on; }
  bool DrawsEachFrame() const { return drawEachFrame_; }
  void SetOffscreenFactory(OffscreenFactory factory) { offscreen_ = std::move(factory); }

  /// Hands the overlay (the UI module) this backend's sprite textures and fonts
  /// (InstallRenderModule, SetBackend and each drawn frame do it).
  void ConnectUi();

  /// The window's drawable size in pixels (= 540 x 960); the UI lays out in it too.
  void SetScreenSize(glm::ivec2 size);
  glm::ivec2 ScreenSize() const { return screen_; }

  /// Draws a frame of the current state now and writes it as a PNG; empty on success,
  /// else why not (also logged).
  std::string Capture(const std::string& path);
  /// The same frame as pixels; empty with `error` set when there is no renderer that draws.
  Image CaptureImage(std::string& error);
  /// The largest side of an image RenderCamera makes (pixels); larger asks are refused.
  static constexpr int MAX_RENDER_SIDE = 8192;
  /// Renders `camera` alone, now, into a target of its own of width x height pixels
  /// and gives its pixels back (top row first); the window and the camera's own
  /// target are left alone. With `transparent` the background is cleared to fully
  /// transparent black whatever the camera's clear colour. Empty with `error` set for
  /// a size outside 1..MAX_RENDER_SIDE (or beyond what the GPU takes) or without a
  /// renderer that draws.
  Image RenderCamera(const Camera& camera, int width, int height, bool transparent, std::string& error);
  /// Builds the draw lists and draws one frame through the backend.
  void DrawFrame();
  const RenderFrameSummary& LastFrame() const { return summary_; }

  /// A render texture made in code, owned by the module for the run.
  RenderTexture* CreateRenderTexture(int width, int height, std::string name = "RenderTexture");
  /// The backend target of a render texture, made (or remade at a new size) on demand;
  /// none for a size outside 1..8192 (logged once).
  RenderTextureHandle TargetFor(const RenderTexture& texture);
  /// The backend mesh of a primitive's sub-mesh (see MeshData::subMeshes).
  MeshHandle MeshFor(PrimitiveType type, int subMesh = 0, int detail = 0);
  /// How many sub-meshes the primitive has (a material each).
  int SubMeshCount(PrimitiveType type);
  /// A sprite's image as a repeating texture for materials and particles.
  TextureHandle TextureFor(const Sprite& sprite);

  /// Enabled cameras on active objects in the order they draw.
  std::vector<Camera*> CamerasInDrawOrder();
  /// Every camera that woke and is not destroyed, in wake order (enabled or not).
  const std::vector<Camera*>& Cameras();
  /// The light the passes use: the first enabled one on an active object, or null.
  Light* ActiveLight() const;
  /// The pass a camera draws with now (its target, matrices, clear, fog, light).
  SceneView ViewFor(const Camera& camera);

  void Animate(double dt) override;
  void Render() override;
  void OnComponentAwake(Component& c) override;
  void OnComponentDestroyed(Component& c) override;
  std::vector<const TypeInfo*> TrackedTypes() const override;

 private:
  struct Target {
    RenderTextureHandle handle;
    glm::ivec2 size{0, 0};
    bool refused = false;  // a bad size, reported once
  };
  // Tracked components found once if need be, and the destroyed ones' places closed up:
  // called before any of the lists below is read.
  void ScanIfNeeded();
  void Track(Component& c);
  template <class F>
  void WithListOf(Component& c, F&& f);
  void ReleaseResources();
  void BuildSceneLists();
  void DrawBuzz();
  void FilterForCamera(int mask);

  Runtime& runtime_;
  std::shared_ptr<void> keepAlive_;  // declared before the backend: released after it
  std::unique_ptr<RenderBackend> backend_;
  std::unique_ptr<BackendUiResources> uiResources_;
  bool drawEachFrame_ = false;
  OffscreenFactory offscreen_;
  glm::ivec2 screen_{540, 960};
  uint64_t generation_ = 1;  // moves on with each backend, for caches of its handles
  bool scanned_ = false;

  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<TextMesh*> texts_;
  std::vector<ParticleSystem*> particles_;
  // Where each tracked component sits in its list, by its object index (place + 1; 0:
  // not tracked): a level's hundreds of renderers are destroyed together, and finding
  // each by a search was quadratic. A destroyed one's place is left empty until the
  // lists are next read (dead_ of them).
  std::vector<uint32_t> placeOf_;
  size_t dead_ = 0;

  // By (detail × 8 + PrimitiveType) × 16 + sub-mesh: looked up for every mesh renderer
  // and detail level every frame, so an array rather than a hash.
  std::array<MeshHandle, 3 * 8 * 16> meshes_{};
  std::unordered_map<int, int> subMeshCounts_;             // by PrimitiveType
  std::unordered_map<uint64_t, TextureHandle> textures_;   // by sprite id
  std::unordered_map<uint64_t, Target> targets_;           // by render texture id
  std::vector<std::unique_ptr<RenderTexture>> ownTargets_;

  // Per-frame lists, kept to reuse their storage.
  std::vector<DrawItem> items_;
  std::vector<int> itemLayers_;
  std::vector<Billboard> billboards_;
  std::vector<int> billboardLayers_;
  std::vector<DrawItem> cameraItems_;
  std::vector<Billboard> cameraBillboards_;
  std::vector<UiQuad> quads_;
  RenderFrameSummary summary_;
};

/// Registers the render types and adds the render module to `runtime` (once; a second
/// call returns the first) with `backend` (null: the null backend). It draws the run's
/// RenderOverlay (the UI module) when there is one; engine/setup's InstallRender adds
/// the UI with it. A backend that draws pixels draws every frame; the null one only
/// for captures.
RenderModule& InstallRenderModule(Runtime& runtime, std::unique_ptr<RenderBackend> backend = nullptr);

}  // namespace engine
