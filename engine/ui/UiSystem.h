#pragma once
// The UI module: knows the canvases of the live scenes and the window size, runs the
// event system at the top of each frame, and builds the frame's list of UI quads for
// the renderer (BuildDrawList). Install it with InstallUi, which also registers the
// ".png" (Sprite) and ".ttf" (FontAsset) loaders of the run's asset database.
//
// Screen points of the drive protocol are in the 1080 x 1920 reference space with the
// origin top-left; ReferenceToScreen maps them onto the window by scaling each axis.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/object/Ref.h"
#include "engine/object/Runtime.h"
#include "engine/render/Font.h"
#include "engine/render/RenderHandles.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/UiQuad.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Canvas;
class Font;
class FontAsset;
class Graphic;
class Joystick;
class Sprite;
class Text;
class UiResources;

class UiSystem final : public RuntimeModule, public RenderOverlay {
 public:
  UiSystem();
  ~UiSystem() override;

  /// The current runtime's UI module, or null when it has none.
  static UiSystem* Current();
  /// The current UI's window size, or the default window (540 x 960) without one.
  static glm::vec2 CurrentScreenSize();

  /// The window size in pixels that layout, raycasts and pointers use. = 540 x 960;
  /// BuildDrawList sets it each frame.
  void SetScreenSize(glm::vec2 size) override;
  glm::vec2 ScreenSize() const { return screen_; }
  glm::vec2 ReferenceToScreen(glm::vec2 reference) const;
  glm::vec2 ScreenToReference(glm::vec2 screen) const;

  /// Textures and fonts come from here (not owned; null: quads without textures).
  void SetResources(UiResources* resources) override { resources_ = resources; }
  UiResources* Resources() const override { return resources_; }
  /// RawImages showing a replaced texture are pointed at its new one.
  void RemapTextures(const std::unordered_map<uint32_t, TextureHandle>& remap) override;

  /// Replaces `out` with the quads of every enabled root canvas, lowest sortingOrder
  /// first, each canvas in hierarchy order (a parent before its children, earlier
  /// siblings first), in window pixels. Also sets the screen size.
  void BuildDrawList(int screenWidth, int screenHeight, std::vector<UiQuad>& out) override;
  /// The object of the topmost raycast target under a window point, or null.
  GameObject* Raycast(glm::vec2 screen);
  /// Root canvases that draw, in draw order.
  std::vector<Canvas*> CanvasesInDrawOrder();
  /// The same into `out` (cleared first), which keeps its capacity between frames.
  void CanvasesInDrawOrder(std::vector<Canvas*>& out);

  /// Whether the object would be seen: active, under an enabled root canvas, with an
  /// effective alpha above zero and a rect that overlaps the window.
  bool IsShown(const GameObject& go);

  EventSystem& Events() { return events_; }

  TextureHandle SpriteTexture(const Sprite& sprite);
  /// The font to lay `font` out with (the default font for null); null when there is none.
  Font* FontFor(FontAsset* font) override;
  /// DejaVuSans from the asset database (fonts/DejaVuSans), loaded on first use.
  FontAsset* DefaultFont();
  /// Rasterises the glyphs `text` will be drawn with at the window's present size (the
  /// scale of its root canvas), so that the frame that first shows it rasterises nothing:
  /// for texts of screens that are still hidden, warmed while a scene loads. Best-fit
  /// texts are left to their frame (their size depends on their rect). Returns the
  /// glyphs rasterised.
  size_t WarmText(const Text& text);
  /// The same for `shown` drawn as `box` draws its text (before it is set).
  size_t WarmText(const Text& box, std::string_view shown);
  /// The fonts every UI font falls back on, in order: Chinese and Japanese, then Hangul
  /// (Droid Sans Fallback has none).
  static constexpr const char* kFallbackFonts[] = {"fonts/DroidSansFallbackFull", "fonts/HangulFallback"};
  static Font::FallbackSource FallbackFaces();

  /// An immediate-mode label: drawn over every canvas in this frame only (submit it
  /// again each frame to keep it), in the default font, `rect` in window pixels and
  /// `fontSize` in pixels. Cleared at the start of every frame; allocates nothing
  /// once the labels of a frame have been seen before.
  void Label(const PixelRect& rect, std::string_view text, float fontSize, Color color,
             TextAnchor anchor = TextAnchor::UpperLeft);
  struct ImmediateLabel {
    PixelRect rect;
    std::string text;
    float fontSize = 0;
    Color color{1, 1, 1, 1};
    TextAnchor anchor = TextAnchor::UpperLeft;
  };
  /// This frame's labels, in the order they were submitted.
  const std::vector<ImmediateLabel>& Labels() const { return labels_; }
  size_t LabelCount() const { return labelCount_; }

  /// Joysticks follow their finger each frame from here (see Joystick).
  void AddJoystick(Joystick& joystick);
  void RemoveJoystick(Joystick& joystick);

  void BeginFrame() override;
  void OnComponentAwake(Component& c) override;
  void OnComponentDestroyed(Component& c) override;
  std::vector<const TypeInfo*> TrackedTypes() const override;

 private:
  struct CanvasEntry {
    Ref<Canvas> canvas;
    uint64_t order = 0;  // wake order, for equal sorting orders
  };
  void ScanIfNeeded();
  void SortCanvases();
  void Draw(const GameObject& go, const UiLayout::Node& parent, std::vector<UiQuad>& out);
  void Emit(const UiLayout::Node& node, std::vector<UiQuad>& out);
  GameObject* Hit(const GameObject& go, const UiLayout::Node& parent, glm::vec2 point);
  GameObject* HitNode(const GameObject& go, const UiLayout::Node& node, const std::vector<Graphic*>& graphics,
                      glm::vec2 point);

  glm::vec2 screen_{540.f, 960.f};
  UiResources* resources_ = nullptr;
  EventSystem events_{*this};
  std::vector<CanvasEntry> canvases_;
  uint64_t nextOrder_ = 0;
  bool scanned_ = false;
  FontAsset* defaultFont_ = nullptr;
  bool defaultFontTried_ = false;
  std::vector<Ref<Joystick>> joysticks_;
  std::vector<Ref<Joystick>> joystickScratch_;  // the snapshot BeginFrame walks, capacity kept
  std::vector<Graphic*> graphics_;  // scratch of Draw
  std::vector<ImmediateLabel> labels_;  // [0, labelCount_) are this frame's; the rest keep their buffers
  size_t labelCount_ = 0;
  std::vector<Canvas*> drawOrder_;  // scratch of BuildDrawList, kept so a frame allocates nothing
};

/// Adds the UI module to `runtime` (once), registers the UI types, and registers the
/// sprite and font loaders with its asset database when it has one. Returns the module.
UiSystem& InstallUi(Runtime& runtime);

}  // namespace engine
