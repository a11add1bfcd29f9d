#pragma once
// A text label: UTF-8 text in a TrueType font asset (DejaVuSans when none is set),
// laid out in the element's rect. Sizes are in canvas units and scale with the canvas,
// so text keeps its place in the layout at every window size. Text that does not fit
// overflows the rect unless bestFit shrinks it.
#include <string>

#include "engine/object/Ref.h"
#include "engine/render/Font.h"
#include "engine/render/FontAsset.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text final : public Graphic {
 public:
  static void Describe(TypeBuilder<Text>& t);

  Ref<FontAsset> font;                            // = none: the default font
  std::string text;                               // what it shows; game code sets it
  float fontSize = 40;                            // = 40 canvas units (the em size)
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;                               // = true: break lines to the rect's width
  float lineSpacing = 1;                          // = 1
  bool bestFit = false;                           // shrink (or grow) to fit the rect
  float minSize = 10;                             // bestFit bounds, canvas units
  float maxSize = 40;

  void BuildQuads(const UiDrawContext& ctx, std::vector<UiQuad>& out) override;

 private:
  // The last layout, reused while the text, font, size and rect size stay the same
  // (moved rects shift it, colour changes recolour it): laying glyphs out is the
  // expensive part of a UI frame.
  struct Layout {
    std::string text;
    const Font* font = nullptr;
    float pixelSize = 0;
    float width = 0, height = 0;
    float x = 0, y = 0;
    TextAnchor anchor = TextAnchor::UpperLeft;
    bool wrap = false;
    float lineSpacing = 1;
    Color color{0.f};
    uint64_t atlas = ~uint64_t{0};  // the font's atlas generation: emptied pages mean a new layout
  };
  Layout layout_;
  std::vector<UiQuad> quads_;
};

}  // namespace engine
