/*
 * Turns the live canvases into a list of quads and finds which object lies under a window point.
 * Canvases are registered as they awake and kept sorted; drawing walks them and their children in
 * order, and Raycast walks the same trees in reverse, both through UiLayout nodes. Drawing shares
 * the scratch list graphics_, so an object's graphics must be emitted before its children are
 * visited. BeginFrame drops the old labels and feeds input to events and joysticks, while
 * BuildDrawList records the window size that later raycasts use.
 */
#include "engine/ui/UiSystem.h"

#include "engine/ui/RawImage.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Font.h"
#include "engine/render/FontAsset.h"
#include "engine/render/Sprite.h"
#include "engine/render/UiResources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

namespace engine {
namespace {
constexpr glm::vec2 kReference{1080.f, 1920.f};
}

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Current() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->GetModule<UiSystem>() : nullptr;
}

glm::vec2 UiSystem::CurrentScreenSize() {
  UiSystem* ui = Current();
  return ui ? ui->ScreenSize() : glm::vec2(540.f, 960.f);
}

void UiSystem::SetScreenSize(glm::vec2 size) {
  // An empty size is ignored and the last one kept, since ScreenToReference divides by it.
  if (size.x > 0 && size.y > 0) screen_ = size;
}

// Each axis scales on its own: in a 540 x 540 window the reference point (540, 960) lands on (270,
// 270).
glm::vec2 UiSystem::ReferenceToScreen(glm::vec2 reference) const { return reference * screen_ / kReference; }
glm::vec2 UiSystem::ScreenToReference(glm::vec2 screen) const { return screen * kReference / screen_; }

// ---- canvases ----

void UiSystem::OnComponentAwake(Component& c) {
  if (auto* canvas = GameObject::As<Canvas>(&c)) canvases_.push_back({Ref<Canvas>(canvas), nextOrder_++});
}

std::vector<const TypeInfo*> UiSystem::TrackedTypes() const { return {&TypeOf<Canvas>(), &TypeOf<Joystick>()}; }

void UiSystem::OnComponentDestroyed(Component& c) {
  // Entries whose canvas is already gone are swept out along with this one.
  if (auto* canvas = GameObject::As<Canvas>(&c))
    std::erase_if(canvases_, [&](const CanvasEntry& e) { return e.canvas.Get() == canvas || !e.canvas; });
  if (auto* joystick = GameObject::As<Joystick>(&c)) RemoveJoystick(*joystick);
}

// Canvases that woke before the module was installed are found once, in hierarchy order.
void UiSystem::ScanIfNeeded() {
  if (scanned_) return;
  scanned_ = true;
  Runtime* rt = Runtime::CurrentOrNull();
  if (!rt) return;
  std::vector<CanvasEntry> found;
  rt->ForEachLiveRoot([&](GameObject& root) {
    for (Canvas* c : root.GetComponentsInChildren<Canvas>(true))
      if (c->HasAwoken() && std::none_of(canvases_.begin(), canvases_.end(),
                                         [&](const CanvasEntry& e) { return e.canvas.Get() == c; }))
        found.push_back({Ref<Canvas>(c), 0});
    return true;
  });
  // Canvases found late go before those already registered: with two found and existing orders 0
  // and 1, the existing ones become 2 and 3, the found ones take 0 and 1, and nextOrder_ moves
  // from 2 to 4.
  for (auto& e : canvases_) e.order += found.size();
  for (size_t i = 0; i < found.size(); ++i) found[i].order = i;
  nextOrder_ += found.size();
  canvases_.insert(canvases_.begin(), found.begin(), found.end());
}

void UiSystem::SortCanvases() {
  ScanIfNeeded();
  // Dead entries must go before sorting, because the comparison dereferences both canvases.
  std::erase_if(canvases_, [](const CanvasEntry& e) { return !e.canvas; });
  // Usually sorted already, and then left alone: a stable sort takes a buffer each time.
  auto before = [](const CanvasEntry& a, const CanvasEntry& b) {
    const int sa = a.canvas->sortingOrder, sb = b.canvas->sortingOrder;
    // Equal sortingOrder falls back on registration order, so the canvas that registered later
    // draws on top.
    return sa != sb ? sa < sb : a.order < b.order;
  };
  if (!std::is_sorted(canvases_.begin(), canvases_.end(), before))
    std::stable_sort(canvases_.begin(), canvases_.end(), before);
}

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() {
  std::vector<Canvas*> out;
  CanvasesInDrawOrder(out);
  return out;
}

// Nested canvases are left out because Draw reaches them as descendants of their root canvas;
// listing them too would draw them twice.
void UiSystem::CanvasesInDrawOrder(std::vector<Canvas*>& out) {
  SortCanvases();
  out.clear();
  for (auto& e : canvases_) {
    Canvas* c = e.canvas.Get();
    if (c && c->isActiveAndEnabled() && !c->IsDying() && c->IsRootCanvas()) out.push_back(c);
  }
}

// ---- drawing ----

void UiSystem::BuildDrawList(int screenWidth, int screenHeight, std::vector<UiQuad>& out) {
  out.clear();
  SetScreenSize({static_cast<float>(screenWidth), static_cast<float>(screenHeight)});
  CanvasesInDrawOrder(drawOrder_);
  for (Canvas* canvas : drawOrder_) {
    // The canvas object's own graphics are gathered and emitted here, since Draw starts at its
    // children.
    graphics_.clear();
    const UiLayout::Node root = UiLayout::Root(*canvas, screen_, &graphics_);
    Emit(root, out);
    for (Transform* child : canvas->transform().Children()) Draw(child->gameObject(), root, out);
  }
  // The immediate-mode step: this frame's labels, over everything else.
  if (labelCount_ > 0) {
    if (Font* font = FontFor(nullptr)) {
      for (size_t i = 0; i < labelCount_; ++i) {
        const ImmediateLabel& l = labels_[i];
        TextStyle style;
        style.pixelSize = l.fontSize;
        style.anchor = l.anchor;
        style.color = l.color;
        font->Layout(l.text, l.rect, style, out);
      }
    }
  }
}

void UiSystem::Label(const PixelRect& rect, std::string_view text, float fontSize, Color color, TextAnchor anchor) {
  // Slots are reused from frame to frame: labels_ grows only when labelCount_ has caught up with
  // it, and assign can reuse the string's old storage.
  if (labelCount_ == labels_.size()) labels_.emplace_back();
  ImmediateLabel& l = labels_[labelCount_++];
  l.rect = rect;
  l.text.assign(text);
  l.fontSize = fontSize;
  l.color = color;
  l.anchor = anchor;
}

// Emit has to run before the recursion, because each child clears graphics_ for its own use. An
// inactive object ends the walk for its whole subtree.
void UiSystem::Draw(const GameObject& go, const UiLayout::Node& parent, std::vector<UiQuad>& out) {
  if (!go.activeInHierarchy()) return;
  graphics_.clear();
  const UiLayout::Node node = UiLayout::Step(parent, go, &graphics_);
  Emit(node, out);
  for (Transform* child : go.transform().Children()) Draw(child->gameObject(), node, out);
}

void UiSystem::Emit(const UiLayout::Node& node, std::vector<UiQuad>& out) {
  // Only this object's quads are skipped; its children are still visited, as they may have a size
  // of their own or a group that ignores the parent's alpha.
  if (graphics_.empty() || node.alpha <= 0 || node.rect.width <= 0 || node.rect.height <= 0) return;
  const UiFrame::Parts parts = node.frame.Decompose();
  const glm::vec2 c = node.frame.Apply(UiLayout::Center(node));
  const glm::vec2 size(node.rect.width * parts.scale.x, node.rect.height * parts.scale.y);
  UiDrawContext ctx;
  // An upright rect of the on-screen size, centred where the element's centre lands: a 100 x 40
  // element at scale 2 centred on (300, 200) becomes 200 x 80 at (200, 160).
  ctx.rect = {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
  ctx.scale = parts.scale;
  ctx.ui = this;
  const bool rotated = std::abs(parts.angle) > 1e-6f;
  const float cs = std::cos(parts.angle), sn = std::sin(parts.angle);
  for (Graphic* g : graphics_) {
    const size_t first = out.size();
    g->BuildQuads(ctx, out);
    for (size_t i = first; i < out.size(); ++i) {
      UiQuad& q = out[i];
      if (parts.mirrored) {
        // Reflects the quad about the element's centre: with c.x = 50, a quad spanning 10..30
        // moves to 100 - 10 - 20 = 70 and spans 70..90. The swapped u coordinates flip its picture
        // as well. This comes before the rotation because Decompose gives the angle that follows
        // the flip.
        q.rect.x = 2 * c.x - q.rect.x - q.rect.width;
        std::swap(q.uv.x, q.uv.z);
      }
      if (rotated) {
        // Quads are made upright about their own centre; turn each about the element's.
        const glm::vec2 qc(q.rect.x + q.rect.width * 0.5f, q.rect.y + q.rect.height * 0.5f);
        const glm::vec2 d = qc - c;
        // With y down, a positive angle turns clockwise: at a quarter turn, an offset of (10, 0)
        // becomes (0, 10), below the centre.
        const glm::vec2 r(c.x + cs * d.x - sn * d.y, c.y + sn * d.x + cs * d.y);
        q.rect.x = r.x - q.rect.width * 0.5f;
        q.rect.y = r.y - q.rect.height * 0.5f;
        q.rotation += parts.angle;
        q.pivot = {0.5f, 0.5f};
      }
      q.color.a *= node.alpha;
      // The clip is in window pixels and stays unrotated, so it only narrows whatever clip the
      // graphic set itself.
      if (node.clip) q.clip = UiLayout::Intersect(q.clip, *node.clip);
    }
    // Invisible quads (tap areas are clear images) would cost a full blend for nothing;
    // they still catch pointers, which go by the layout, not by these quads.
    size_t kept = first;
    // Compacts in place from `first` on, keeping the order and leaving quads of earlier graphics
    // alone.
    for (size_t i = first; i < out.size(); ++i)
      if (out[i].color.a > 0) out[kept++] = out[i];
    out.resize(kept);
  }
}

// ---- raycasts ----

GameObject* UiSystem::Raycast(glm::vec2 screen) {
  std::vector<Canvas*> canvases = CanvasesInDrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    std::vector<Graphic*> own;
    const UiLayout::Node root = UiLayout::Root(**it, screen_, &own);
    if (GameObject* hit = HitNode((*it)->gameObject(), root, own, screen)) return hit;
  }
  return nullptr;
}

GameObject* UiSystem::Hit(const GameObject& go, const UiLayout::Node& parent, glm::vec2 point) {
  if (!go.activeInHierarchy()) return nullptr;
  // A local list rather than graphics_, because HitNode reads it after the children have been
  // visited.
  std::vector<Graphic*> own;
  const UiLayout::Node node = UiLayout::Step(parent, go, &own);
  return HitNode(go, node, own, point);
}

GameObject* UiSystem::HitNode(const GameObject& go, const UiLayout::Node& node, const std::vector<Graphic*>& graphics,
                              glm::vec2 point) {
  // Later siblings draw over earlier ones and children over their parent.
  const auto& children = go.transform().Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (GameObject* hit = Hit((*it)->gameObject(), node, point)) return hit;
  // Tested after the children on purpose: a child may reach outside this rect, or have a group
  // that ignores this one's blocksRaycasts.
  if (!node.blocksRaycasts || (node.clip && !node.clip->Contains(point.x, point.y))) return nullptr;
  glm::vec2 local;
  // The clip was compared in window pixels, but the rect lies in the element's own space, so the
  // point is mapped back first; this makes hits exact on rotated elements.
  if (!node.frame.Invert(point, local) || !node.rect.Contains(local.x, local.y)) return nullptr;
  for (Graphic* g : graphics)
    if (g->raycastTarget) return const_cast<GameObject*>(&go);
  return nullptr;
}

bool UiSystem::IsShown(const GameObject& go) {
  if (!go.activeInHierarchy()) return false;
  const Canvas* root = nullptr;
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  if (!root || !root->isActiveAndEnabled()) return false;
  const UiLayout::Node node = UiLayout::Resolve(go, screen_);
  if (node.alpha <= 0) return false;
  const PixelRect r = node.frame.Bounds(node.rect);
  // The comparisons are strict, so an element that only touches the window's edge is not shown: x
  // = -50 with width 50 has its right edge at 0 and fails.
  return r.Right() > 0 && r.Bottom() > 0 && r.x < screen_.x && r.y < screen_.y && r.width > 0 && r.height > 0;
}

// ---- resources ----

TextureHandle UiSystem::SpriteTexture(const Sprite& sprite) {
  return resources_ ? resources_->SpriteTexture(sprite) : TextureHandle{};
}

FontAsset* UiSystem::DefaultFont() {
  if (!defaultFontTried_) {
    // Set before loading, so a missing font is looked up and logged once rather than at each text.
    defaultFontTried_ = true;
    Runtime* rt = Runtime::CurrentOrNull();
    if (rt && rt->HasAssets()) defaultFont_ = rt->Assets().Load<FontAsset>("fonts/DejaVuSans");
    if (!defaultFont_) Log::Error("UI: the default font fonts/DejaVuSans is not available; texts without a font stay blank");
  }
  return defaultFont_;
}

// Every UI font falls back on the shipped fonts for scripts it lacks (the CJK one
// today). Loaded on first need, through the run's asset database.
Font::FallbackSource UiSystem::FallbackFaces() {
  // The lambda captures nothing and asks for the runtime when it is called, so it holds no pointer
  // that could outlive the run. Paths that do not exist are skipped, and the faces keep the order
  // of kFallbackFonts.
  return [] {
    std::vector<std::shared_ptr<const FontFace>> faces;
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt || !rt->HasAssets()) return faces;
    for (const char* path : kFallbackFonts) {
      if (!rt->Assets().Exists(path)) continue;
      if (auto* fallback = rt->Assets().Load<FontAsset>(path)) faces.push_back(fallback->Face());
    }
    return faces;
  };
}

size_t UiSystem::WarmText(const Text& text) { return WarmText(text, text.text); }

// Warms the glyphs at the size in pixels, fontSize times the topmost canvas's scale: 40 at scale
// 0.5 warms size 20. Empty text, bestFit or a missing font gives 0.
size_t UiSystem::WarmText(const Text& text, std::string_view shown) {
  if (shown.empty() || text.bestFit) return 0;
  const Canvas* root = nullptr;
  for (const Transform* t = &text.transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  const float scale = root ? root->ScaleFactor(screen_) : Canvas::DefaultScaleFactor(screen_);
  Font* font = FontFor(text.font.Get());
  return font ? font->Warm(shown, text.fontSize * scale) : 0;
}

Font* UiSystem::FontFor(FontAsset* font) {
  FontAsset* asset = font ? font : DefaultFont();
  if (!asset) return nullptr;
  // Set before a font is handed out, and only when the asset has no fallbacks yet. The resources'
  // font is preferred; without one, the asset's layout font serves.
  if (!asset->Fallbacks()) asset->SetFallbacks(FallbackFaces());
  if (resources_)
    if (Font* f = resources_->FontFor(*asset)) return f;
  return asset->LayoutFont();
}

void UiSystem::RemapTextures(const std::unordered_map<uint32_t, TextureHandle>& remap) {
  if (remap.empty()) return;
  // Each image is looked up once by its old id, so with 3 to 7 and 7 to 9 in the map, an image
  // holding 3 ends at 7, not 9.
  for (RawImage* image : FindObjectsOfType<RawImage>(true))
    if (auto it = remap.find(image->texture.id); it != remap.end()) image->texture = it->second;
}

// ---- frame ----

void UiSystem::AddJoystick(Joystick& joystick) {
  // Adding a joystick twice has no effect, so it follows the input once a frame.
  if (std::none_of(joysticks_.begin(), joysticks_.end(), [&](const Ref<Joystick>& j) { return j.Get() == &joystick; }))
    joysticks_.push_back(Ref<Joystick>(&joystick));
}

void UiSystem::RemoveJoystick(Joystick& joystick) {
  std::erase_if(joysticks_, [&](const Ref<Joystick>& j) { return !j || j.Get() == &joystick; });
}

void UiSystem::BeginFrame() {
  // Cleared before the events run, so a label added by an event handler is kept for this frame's
  // drawing.
  labelCount_ = 0;  // last frame's labels have been drawn
  const Input& input = Input::Current();
  events_.Process(input);
  // A snapshot (a joystick may go while it follows), copied into kept storage.
  joystickScratch_.assign(joysticks_.begin(), joysticks_.end());
  // Each reference is resolved just before use, which skips a joystick destroyed by one that
  // followed earlier in the loop.
  for (const Ref<Joystick>& j : joystickScratch_)
    if (Joystick* joystick = j.Get()) joystick->Follow(input);
}

// Can be called again: the existing module is returned and the loaders are not registered twice.
// The runtime needs its assets before the first call, since a repeat returns before the loader
// step.
UiSystem& InstallUi(Runtime& runtime) {
  RegisterUiTypes();
  if (UiSystem* ui = runtime.GetModule<UiSystem>()) return *ui;
  UiSystem& ui = runtime.AddModule<UiSystem>();
  if (runtime.HasAssets()) {
    AssetDatabase& db = runtime.Assets();
    db.RegisterLoader(".png", [](const nlohmann::json&, const std::filesystem::path& file, AssetDatabase& d,
                                 std::string& error) { return Sprite::LoadPng(file, d, error); });
    db.RegisterLoader(".ttf", [](const nlohmann::json&, const std::filesystem::path& file, AssetDatabase& d,
                                 std::string& error) { return FontAsset::LoadTtf(file, d, error); });
    db.Require("fonts/DejaVuSans", "the UI's default font");
  }
  return ui;
}

}  // namespace engine
