/*
 * Keeps lists of the live cameras, lights, mesh renderers, 3D texts and particle systems, and
 * turns them into passes for a render backend. Components enter the lists as they wake, or through
 * one scan for those that woke earlier, and a destroyed one leaves a null that ScanIfNeeded closes
 * up before the lists are read. DrawFrame builds the scene lists once, then draws them through
 * each camera in turn with the UI quads on top. Backend handles are cached by object id or
 * primitive, so a change of backend has to drop them before the old backend goes.
 */
#include "engine/render/RenderModule.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/assets/SceneManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/BackendUiResources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SceneView.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMesh.h"

namespace engine {

namespace {

constexpr int kMaxTargetSide = 8192;

// Packs the index into the high half and the generation into the low half: index 5, generation 2
// gives 0x0000000500000002. A new object in a reused slot thus gets a key of its own. SetBackend
// unpacks the key again, so both must agree on the layout.
uint64_t Key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }

}  // namespace

// uiResources_ takes a reference to *backend_, so backend_ must stay declared before it in the
// class.
RenderModule::RenderModule(Runtime& runtime, std::unique_ptr<RenderBackend> backend, bool drawEachFrame)
    : runtime_(runtime),
      backend_(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()),
      uiResources_(std::make_unique<BackendUiResources>(*backend_)),
      drawEachFrame_(drawEachFrame) {}

// The handles are given back here, while backend_ still exists; the members themselves are
// destroyed only after this body.
RenderModule::~RenderModule() { ReleaseResources(); }

RenderModule* RenderModule::Current() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->GetModule<RenderModule>() : nullptr;
}

bool RenderModule::DrawsPixels() const { return dynamic_cast<const NullRenderBackend*>(backend_.get()) == nullptr; }

// Hands each cached resource back to the current backend. The UI resources go first, as they refer
// to that backend. targets_ keeps its entries, now with dead handles, so a caller that goes on
// using the module must clear it, as SetBackend does.
void RenderModule::ReleaseResources() {
  uiResources_.reset();
  for (MeshHandle& mesh : meshes_)
    if (mesh) backend_->DestroyMesh(mesh);
  for (auto& [id, texture] : textures_) backend_->DestroyTexture(texture);
  for (auto& [id, target] : targets_) backend_->DestroyRenderTexture(target.handle);
  meshes_.fill({});
  textures_.clear();
}

void RenderModule::SetBackend(std::unique_ptr<RenderBackend> backend, std::shared_ptr<void> keepAlive,
                              bool drawEachFrame) {
  // The textures render textures had, so RawImages showing them can follow.
  std::unordered_map<uint32_t, uint64_t> oldColors;  // old colour texture id -> render texture key
  // Has to run before the release below: only the old backend can tell which colour texture
  // belonged to which target.
  for (auto& [key, target] : targets_)
    if (target.handle) oldColors[backend_->RenderTextureColor(target.handle).id] = key;

  ReleaseResources();
  // The old backend is destroyed before keepAlive_ is replaced, because that assignment may free
  // the window whose context the backend was using.
  backend_.reset();
  keepAlive_ = std::move(keepAlive);
  backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
  uiResources_ = std::make_unique<BackendUiResources>(*backend_);
  drawEachFrame_ = drawEachFrame;
  ++generation_;

  // Handles from the old backend mean nothing to the new one, where the same number could name
  // another resource, so TargetFor must find no entry and start afresh.
  targets_.clear();
  std::unordered_map<uint32_t, TextureHandle> remap;
  for (auto& [oldColor, key] : oldColors) {
    // Reverses Key: the high half is the index, the low half the generation. A render texture that
    // no longer resolves is skipped and gets no new target.
    auto* texture = dynamic_cast<RenderTexture*>(ResolveObject({uint32_t(key >> 32), uint32_t(key)}));
    if (!texture) continue;
    if (RenderTextureHandle h = TargetFor(*texture)) remap[oldColor] = backend_->RenderTextureColor(h);
  }
  // Old colour texture ids map to the new handles. A render texture whose new target could not be
  // made has no entry in the map.
  if (RenderOverlay* overlay = runtime_.GetModule<RenderOverlay>()) overlay->RemapTextures(remap);
  ConnectUi();
}

// Comparing the pointers first makes this cheap enough to call every frame, which is how an
// overlay added after the module gets its resources.
void RenderModule::ConnectUi() {
  if (RenderOverlay* ui = runtime_.GetModule<RenderOverlay>(); ui && ui->Resources() != uiResources_.get())
    ui->SetResources(uiResources_.get());
}

void RenderModule::SetScreenSize(glm::ivec2 size) {
  // A size with a zero or negative side is ignored and the last good one stays, so screen_ is
  // positive on both sides for whoever divides by it or lays out in it.
  if (size.x <= 0 || size.y <= 0) return;
  screen_ = size;
  if (RenderOverlay* ui = runtime_.GetModule<RenderOverlay>()) ui->SetScreenSize(glm::vec2(size));
}

// ---- resources ----

RenderTexture* RenderModule::CreateRenderTexture(int width, int height, std::string name) {
  auto texture = std::make_unique<RenderTexture>();
  texture->SetTypeInfo(&TypeOf<RenderTexture>());
  texture->name = std::move(name);
  texture->width = width;
  texture->height = height;
  // The vector holds owning pointers, so the returned address stays good when the vector grows.
  // The size is not checked here but in TargetFor, when the texture is first drawn into.
  ownTargets_.push_back(std::move(texture));
  return ownTargets_.back().get();
}

RenderTextureHandle RenderModule::TargetFor(const RenderTexture& texture) {
  Target& t = targets_[Key(texture.GetInstanceId())];
  const glm::ivec2 size = texture.Size();
  // The cached target serves only while the size matches and the backend still knows the handle;
  // otherwise it is destroyed and remade below.
  if (t.handle && t.size == size && backend_->IsValid(t.handle)) return t.handle;
  if (t.handle) backend_->DestroyRenderTexture(t.handle);
  t.handle = {};
  t.size = size;
  if (size.x < 1 || size.y < 1 || size.x > kMaxTargetSide || size.y > kMaxTargetSide) {
    // The flag keeps a camera that asks every frame from logging every frame. A good size clears
    // it, so a later bad size is reported again.
    if (!t.refused)
      Log::Error(fmt::format("RenderTexture '{}': a size of {}x{} cannot be drawn into (1 to {} pixels a side)",
                             texture.name, size.x, size.y, kMaxTargetSide));
    t.refused = true;
    return {};
  }
  t.refused = false;
  // If the backend fails here the handle stays empty, and the next call tries again.
  t.handle = backend_->CreateRenderTexture(size.x, size.y);
  return t.handle;
}

MeshHandle RenderModule::MeshFor(PrimitiveType type, int subMesh, int detail) {
  static_assert(static_cast<int>(PrimitiveType::Head) == 7, "meshes_ holds 8 primitive types");
  // With 3 detail levels, 8 types and 16 sub-meshes, detail 1 of type 3, sub-mesh 2 sits at (1 * 8
  // + 3) * 16 + 2 = 178, and the last slot is (2 * 8 + 7) * 16 + 15 = 383. Callers must keep
  // detail in 0..2 and subMesh in 0..15, or the index leaves the array or lands on another mesh.
  MeshHandle& h = meshes_[static_cast<size_t>((detail * 8 + static_cast<int>(type)) * 16 + subMesh)];
  if (!h) {
    const MeshData data = Primitives::Create(type, detail);
    // Each sub-mesh is a mesh of its own to the backend, drawn with its own material.
    h = data.subMeshes.empty() ? backend_->CreateMesh(data) : backend_->CreateMesh(data.ExtractSubMesh(subMesh));
  }
  return h;
}

int RenderModule::SubMeshCount(PrimitiveType type) {
  auto [it, fresh] = subMeshCounts_.try_emplace(static_cast<int>(type), 1);
  // Building the primitive just to count its parts is costly, so it is done once per type. The cap
  // of 16 matches the slots MeshFor has for each type.
  if (fresh) it->second = std::min(16, Primitives::Create(type).SubMeshCount());
  return it->second;
}

TextureHandle RenderModule::TextureFor(const Sprite& sprite) {
  // The entry is made even when the sprite has no pixels, so an empty image is asked for once and
  // its empty handle is returned from then on. The texture is not rebuilt if the sprite's pixels
  // change later.
  auto [it, fresh] = textures_.try_emplace(Key(sprite.GetInstanceId()));
  if (fresh) {
    const Image pixels = sprite.Pixels();
    TextureOptions options;
    options.repeat = true;
    if (!pixels.Empty()) it->second = backend_->CreateTexture(pixels.width, pixels.height, pixels.pixels, options);
  }
  return it->second;
}

// ---- components ----

template <class F>
void RenderModule::WithListOf(Component& c, F&& f) {
  // Calls f with the list for the component's type and the pointer cast to that type; other
  // components are passed over. Track and OnComponentDestroyed both go through here, so a stored
  // place refers to the same list in both.
  if (auto* cam = GameObject::As<Camera>(&c)) f(cameras_, cam);
  else if (auto* light = GameObject::As<Light>(&c)) f(lights_, light);
  else if (auto* r = GameObject::As<MeshRenderer>(&c)) f(renderers_, r);
  else if (auto* text = GameObject::As<TextMesh>(&c)) f(texts_, text);
  else if (auto* ps = GameObject::As<ParticleSystem>(&c)) f(particles_, ps);
}

void RenderModule::Track(Component& c) {
  const uint32_t at = c.GetInstanceId().index;
  // Already listed: a component can be reached both by the scan and by its own awake call.
  if (at < placeOf_.size() && placeOf_[at] != 0) return;
  WithListOf(c, [&](auto& list, auto* item) {
    // Grows to at least double, so rising object indices do not cause a resize each time. With at
    // = 100 and a size of 80 it becomes 160.
    if (at >= placeOf_.size()) placeOf_.resize(std::max<size_t>(at + 1, placeOf_.size() * 2), 0);
    // Stored as place + 1, taken before the push: the first item of a list gets 1, which leaves 0
    // to mean not tracked.
    placeOf_[at] = static_cast<uint32_t>(list.size() + 1);
    list.push_back(item);
  });
}

void RenderModule::OnComponentAwake(Component& c) {
  // Before the first scan nothing is recorded, since the scan will find this component by its
  // HasAwoken flag.
  if (scanned_) Track(c);
}

std::vector<const TypeInfo*> RenderModule::TrackedTypes() const {
  // Must name the same types that WithListOf has lists for; change the two together.
  return {&TypeOf<Camera>(), &TypeOf<Light>(), &TypeOf<MeshRenderer>(), &TypeOf<TextMesh>(), &TypeOf<ParticleSystem>()};
}

void RenderModule::OnComponentDestroyed(Component& c) {
  const uint32_t at = c.GetInstanceId().index;
  if (at >= placeOf_.size() || placeOf_[at] == 0) return;
  const size_t place = placeOf_[at] - 1;
  placeOf_[at] = 0;
  // The place is emptied, not erased, so the places of the others stay right and a loop that is
  // walking the list by index is not upset.
  WithListOf(c, [&](auto& list, auto*) { list[place] = nullptr; });
  ++dead_;
}

// Components that woke before the module was installed are found once, in hierarchy order.
void RenderModule::ScanIfNeeded() {
  if (dead_ > 0) {
    // Closed up in order: the order of the lists is the order things are drawn in.
    auto closeUp = [&](auto& list) {
      // Slides live items down over the gaps. For A, null, B, C: A stays put, B moves to the
      // second place and C to the third, and placeOf_ is rewritten for B and C only, as items
      // before the first gap do not move.
      size_t kept = 0;
      for (auto* item : list) {
        if (!item) continue;
        if (list[kept] != item) placeOf_[item->GetInstanceId().index] = static_cast<uint32_t>(kept + 1);
        list[kept++] = item;
      }
      list.resize(kept);
    };
    closeUp(cameras_);
    closeUp(lights_);
    closeUp(renderers_);
    closeUp(texts_);
    closeUp(particles_);
    dead_ = 0;
  }
  if (scanned_) return;
  // Set before the walk, so a component that wakes during it is tracked by OnComponentAwake;
  // Track's own check prevents a second entry.
  scanned_ = true;
  runtime_.ForEachLiveRoot([&](GameObject& root) {
    for (Component* c : root.GetComponentsInChildren<Component>(true))
      if (c->HasAwoken()) Track(*c);
    return true;
  });
}

const std::vector<Camera*>& RenderModule::Cameras() {
  // Leaves no nulls in the returned list, but a camera destroyed while the caller holds the
  // reference puts one there.
  ScanIfNeeded();
  return cameras_;
}

std::vector<Camera*> RenderModule::CamerasInDrawOrder() {
  ScanIfNeeded();
  std::vector<Camera*> out;
  for (Camera* c : cameras_)
    if (c && c->isActiveAndEnabled() && !c->IsDying()) out.push_back(c);
  // Texture cameras come first whatever their depth: one at depth 5 draws before a window camera
  // at depth -1. Wake order settles equal depths, which std::sort alone would leave in no fixed
  // order.
  std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    const bool ta = static_cast<bool>(a->targetTexture), tb = static_cast<bool>(b->targetTexture);
    if (ta != tb) return ta;  // into textures first: the UI of this frame may show them
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->WakeOrder() < b->WakeOrder();
  });
  return out;
}

Light* RenderModule::ActiveLight() const {
  // Being const, this cannot close up the list, so it has to step over the nulls of destroyed
  // lights.
  for (Light* l : lights_)
    if (l && l->isActiveAndEnabled() && !l->IsDying()) return l;
  return nullptr;
}

SceneView RenderModule::ViewFor(const Camera& camera) {
  SceneView view;
  view.view = camera.worldToCameraMatrix();
  view.projection = camera.projectionMatrix();
  // Without SolidColor the clear colour stays unset and the pass draws over what the target
  // already holds; depth is still cleared unless the mode is Nothing.
  if (camera.clearFlags == CameraClearFlags::SolidColor) view.clearColor = camera.backgroundColor;
  view.clearDepth = camera.clearFlags != CameraClearFlags::Nothing;
  // A refused target gives an empty handle here, which reads as the window. DrawFrame tests for
  // that before drawing.
  if (const RenderTexture* rt = camera.targetTexture.Get()) view.target = RenderTarget::Texture(TargetFor(*rt));
  view.fog = RenderSettings::Fog();
  view.ambient = RenderSettings::ambientLight();
  if (const Light* light = ActiveLight()) {
    view.light.direction = light->transform().forward();
    view.light.color = light->color;
    view.light.intensity = light->intensity;
  } else {
    view.light.intensity = 0;
  }
  return view;
}

// ---- frame ----

void RenderModule::Animate(double dt) {
  ScanIfNeeded();
  const auto step = static_cast<float>(dt);
  // By index up to the entry-time end: a stop action may wake or destroy others.
  const size_t n = particles_.size();
  // Systems added during the loop wait for the next step, because n was taken before it. The
  // second bound covers a list that got shorter when a stop action led to another scan.
  for (size_t i = 0; i < n && i < particles_.size(); ++i) {
    ParticleSystem* ps = particles_[i];  // null: destroyed by an earlier one's stop action
    if (ps && ps->isActiveAndEnabled() && !ps->IsDying()) ps->Step(step);
  }
}

void RenderModule::Render() {
  // Runs even when nothing is drawn, so a headless run also closes up the places of destroyed
  // components.
  ScanIfNeeded();
  if (drawEachFrame_) DrawFrame();
}

// Fills items_ and billboards_ with a layer list beside each, entry i of one belonging to entry i
// of the other, so each push needs its partner. Layers are kept for FilterForCamera; no camera is
// considered here, which lets all cameras share one build.
void RenderModule::BuildSceneLists() {
  items_.clear();
  itemLayers_.clear();
  billboards_.clear();
  billboardLayers_.clear();
  for (MeshRenderer* r : renderers_) {
    if (!r || !r->isActiveAndEnabled() || r->IsDying()) continue;
    const glm::mat4 model = r->transform().localToWorldMatrix();
    const int subMeshes = SubMeshCount(r->mesh);
    for (int sub = 0; sub < subMeshes; ++sub) {
      DrawItem item;
      item.mesh = MeshFor(r->mesh, sub);
      if (Primitives::HasDetailLevels(r->mesh)) {
        item.coarser[0] = MeshFor(r->mesh, sub, 1);
        item.coarser[1] = MeshFor(r->mesh, sub, 2);
      }
      item.model = model;
      // With no material the item keeps DrawItem's own defaults.
      if (const Material* m = r->DrawMaterial(sub)) {
        item.color = m->color;
        if (const Sprite* s = m->mainTexture.Get()) item.texture = TextureFor(*s);
        item.uvOffset = m->mainTextureOffset;
        item.uvScale = m->mainTextureScale;
        item.lit = m->lit;
        item.transparent = m->transparent;
        item.cullBack = !m->doubleSided;
      }
      items_.push_back(item);
      itemLayers_.push_back(r->gameObject().layer());
    }
  }
  RenderOverlay* ui = runtime_.GetModule<RenderOverlay>();
  for (TextMesh* t : texts_) {
    if (!t || !t->isActiveAndEnabled() || t->IsDying() || t->text.empty() || !ui) continue;
    Font* font = ui->FontFor(t->font.Get());
    if (!font) continue;
    const glm::mat4 world = t->transform().localToWorldMatrix();
    const int layer = t->gameObject().layer();
    // The key joins both generations: backend 2 and font 3 give 0x0000000300000002. It changes
    // when either moves on, as glyphs carry texture handles that a new backend would not know.
    for (const TextMesh::Glyph& g : t->Glyphs(*font, generation_ ^ (font->Generation() << 32))) {
      DrawItem item;
      item.mesh = MeshFor(PrimitiveType::Quad);
      // The columns scale the quad to the glyph and move it to the glyph's centre in the text's
      // own plane. With size (2, 3) and centre (5, 1), the quad's point (0.5, 0.5) lands at (6,
      // 2.5) before the world matrix applies.
      item.model = world * glm::mat4(glm::vec4(g.size.x, 0, 0, 0), glm::vec4(0, g.size.y, 0, 0),
                                     glm::vec4(0, 0, 1, 0), glm::vec4(g.center, 0, 1));
      item.color = t->color;
      item.texture = g.texture;
      item.uvOffset = {g.uv.x, g.uv.y};
      // uv holds two corners, while an item wants offset and scale: (0.25, 0.5, 0.75, 1) becomes
      // offset (0.25, 0.5) and scale (0.5, 0.5).
      item.uvScale = {g.uv.z - g.uv.x, g.uv.w - g.uv.y};
      item.lit = false;
      item.transparent = true;
      item.cullBack = false;
      items_.push_back(item);
      itemLayers_.push_back(layer);
    }
  }
  for (ParticleSystem* ps : particles_) {
    if (!ps || !ps->isActiveAndEnabled() || ps->IsDying()) continue;
    const TextureHandle texture = ps->texture ? TextureFor(*ps->texture.Get()) : TextureHandle{};
    const int layer = ps->gameObject().layer();
    for (const Billboard& b : ps->Billboards()) {
      // The billboard is copied first and the texture set on the copy, so the system's own list is
      // left as it was.
      billboards_.push_back(b);
      billboards_.back().texture = texture;
      billboardLayers_.push_back(layer);
    }
  }
}

void RenderModule::FilterForCamera(int mask) {
  cameraItems_.clear();
  cameraBillboards_.clear();
  // Mask 5 (binary 101) sees layers 0 and 2. The range test comes first because shifting a 32-bit
  // value by a negative amount or by 32 or more is undefined. The results in cameraItems_ and
  // cameraBillboards_ last until the next call.
  auto seen = [mask](int layer) { return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u); };
  for (size_t i = 0; i < items_.size(); ++i)
    if (seen(itemLayers_[i])) cameraItems_.push_back(items_[i]);
  for (size_t i = 0; i < billboards_.size(); ++i)
    if (seen(billboardLayers_[i])) cameraBillboards_.push_back(billboards_[i]);
}

void RenderModule::DrawBuzz() {
  // Three marks in the top-right corner, like a phone's vibration glyph: a bar between
  // two shorter ones.
  const float unit = static_cast<float>(std::min(screen_.x, screen_.y)) * 0.012f;
  // On a 540 x 960 screen the unit is 540 * 0.012 = 6.48 pixels, so the mark ends at x = 520.56
  // and starts 19.44 from the top.
  const float right = static_cast<float>(screen_.x) - unit * 3, top = unit * 3;
  const Color amber{1.f, 0.72f, 0.1f, 0.95f};
  // The middle bar is 5 units tall and the outer ones 3, starting a unit lower so that all share a
  // centre line. The gaps between them are 1.5 units each.
  const PixelRect bars[3] = {{right - unit * 7, top + unit, unit, unit * 3},
                             {right - unit * 4.5f, top, unit * 2, unit * 5},
                             {right - unit, top + unit, unit, unit * 3}};
  for (const PixelRect& r : bars) {
    UiQuad q;
    q.rect = r;
    q.color = amber;
    quads_.push_back(q);
  }
}

void RenderModule::DrawFrame() {
  ScanIfNeeded();
  ConnectUi();
  BuildSceneLists();
  summary_ = {};
  summary_.items = static_cast<int>(items_.size());
  summary_.billboards = static_cast<int>(billboards_.size());

  // The interface first: what its opaque windows hide need not be drawn.
  quads_.clear();
  if (RenderOverlay* ui = runtime_.GetModule<RenderOverlay>()) ui->BuildDrawList(screen_.x, screen_.y, quads_);
  if (runtime_.GetHaptics().PulsedWithin(kBuzzSeconds)) {
    DrawBuzz();
    summary_.buzz = true;
  }
  summary_.uiQuads = static_cast<int>(quads_.size());

  backend_->BeginFrame(screen_.x, screen_.y);
  // Must come after BeginFrame, which ends any earlier announcement, and before the first
  // DrawScene. quads_ may not change from here to DrawUi, since the backend may already have left
  // out what these quads hide.
  if (!quads_.empty()) backend_->WillDrawUi(RenderTarget::Window(), quads_);
  bool windowDrawn = false;
  for (Camera* camera : CamerasInDrawOrder()) {
    SceneView view = ViewFor(*camera);
    if (camera->targetTexture && !view.target.texture) continue;  // a target it refused
    if (view.target.IsWindow()) windowDrawn = true;
    // -1 has every bit set, so the full lists go out without a copy. This path also draws items
    // whose layer lies outside 0..31, which FilterForCamera would drop.
    if (camera->cullingMask == -1) {
      backend_->DrawScene(view, items_, billboards_);
    } else {
      FilterForCamera(camera->cullingMask);
      backend_->DrawScene(view, cameraItems_, cameraBillboards_);
    }
    // Counts only passes a camera really drew: refused targets and the black filler pass below are
    // left out.
    ++summary_.cameras;
  }
  if (!windowDrawn) {
    // Nothing looks at the window: black under the UI rather than last frame's picture.
    SceneView empty;
    empty.clearColor = Color(0, 0, 0, 1);
    backend_->DrawScene(empty, {}, {});
  }

  if (!quads_.empty()) backend_->DrawUi(RenderTarget::Window(), quads_);
  backend_->EndFrame();
}

Image RenderModule::CaptureImage(std::string& error) {
  // The factory may swap the backend through SetBackend, so the question is asked again below
  // instead of reusing the first answer.
  if (!DrawsPixels() && offscreen_) offscreen_(*this);
  if (!DrawsPixels()) {
    error = "this run has no renderer that draws pixels (headless with no display for an offscreen one)";
    return {};
  }
  // Has to precede DrawFrame, as it applies to the next frame begun; without it the window may not
  // be readable once EndFrame has presented it.
  backend_->KeepNextWindowFrame();
  DrawFrame();
  Image image = backend_->ReadPixels(RenderTarget::Window());
  if (image.Empty()) error = "the renderer gave back no pixels";
  return image;
}

Image RenderModule::RenderCamera(const Camera& camera, int width, int height, bool transparent, std::string& error) {
  if (width < 1 || height < 1 || width > MAX_RENDER_SIDE || height > MAX_RENDER_SIDE) {
    error = fmt::format("{}x{} is not a size a camera renders at (1..{} a side)", width, height, MAX_RENDER_SIDE);
    return {};
  }
  if (!DrawsPixels() && offscreen_) offscreen_(*this);
  if (!DrawsPixels()) {
    error = "this run has no renderer that draws pixels (headless with no display for an offscreen one)";
    return {};
  }
  ScanIfNeeded();
  BuildSceneLists();
  // Made directly in the backend and not through TargetFor, so it is not cached and must be
  // destroyed below.
  const RenderTextureHandle target = backend_->CreateRenderTexture(width, height);
  if (!backend_->IsValid(target)) {
    error = fmt::format("the renderer could not make a {}x{} target", width, height);
    return {};
  }
  SceneView view = ViewFor(camera);
  view.target = RenderTarget::Texture(target);
  view.viewport = {};
  // Uses the image's shape, not the screen's: 1920 x 1080 gives an aspect of about 1.78.
  view.projection = camera.ProjectionFor(static_cast<float>(width) / static_cast<float>(height));
  if (transparent) view.clearColor = Color(0, 0, 0, 0);
  else if (!view.clearColor) view.clearColor = camera.backgroundColor;
  view.clearDepth = true;
  // No EndFrame follows, so this pass presents nothing in the window.
  backend_->BeginFrame(screen_.x, screen_.y);
  if (camera.cullingMask == -1) {
    backend_->DrawScene(view, items_, billboards_);
  } else {
    FilterForCamera(camera.cullingMask);
    backend_->DrawScene(view, cameraItems_, cameraBillboards_);
  }
  // The pixels must be read before the target is destroyed on the next line.
  Image image = backend_->ReadPixels(RenderTarget::Texture(target));
  backend_->DestroyRenderTexture(target);
  if (image.Empty()) error = "the renderer gave back no pixels";
  return image;
}

std::string RenderModule::Capture(const std::string& path) {
  std::string error;
  Image image = CaptureImage(error);
  // CaptureImage writes error only on failure, so the string has to start empty for this test to
  // mean success.
  if (error.empty() && !WritePng(path, image)) error = "could not write " + path;
  if (!error.empty()) Log::Error("screenshot " + path + ": " + error);
  return error;
}

RenderModule& InstallRenderModule(Runtime& runtime, std::unique_ptr<RenderBackend> backend) {
  // On a repeat call the backend passed in is dropped with the argument and the first module keeps
  // its own.
  if (RenderModule* existing = runtime.GetModule<RenderModule>()) return *existing;
  RegisterRenderTypes();  // scenes read after this may name them
  // Worked out before the move below, which leaves backend null.
  const bool draws = backend && dynamic_cast<NullRenderBackend*>(backend.get()) == nullptr;
  RenderModule& module = runtime.AddModule<RenderModule>(runtime, std::move(backend), draws);
  module.ConnectUi();
  if (runtime.HasAssets()) {
    // Each scene brings its own fog and ambient light.
    runtime.Scenes().AddSceneLoadedListener(
        [](Scene& scene) { RenderSettings::ApplySceneSettings(scene.settings, scene.path.empty() ? scene.name : scene.path); });
    // A scene that finished loading before the listener was added would not reach it, so its
    // settings are applied here by hand.
    if (Scene* active = runtime.ActiveScene(); active && active->isLoaded)
      RenderSettings::ApplySceneSettings(active->settings, active->path.empty() ? active->name : active->path);
  }
  return module;
}

}  // namespace engine
